// Text: UTF-8 decoding, glyph baking from the system's DejaVu Sans, line breaking,
// alignment, and baking at the pixel size text has on screen.
#include "gui/gui_fixture.h"

#include "platform/gui/font.h"
#include "platform/gui/text_layout.h"
#include "platform/gui/utf8.h"

#include <string>
#include <vector>

namespace offroad::testing {
namespace {

using eng::Rect;

// Checks text from bytes to screen: UTF-8 is decoded to code points, glyphs are baked into one
// atlas per pixel size, lines are broken using glyph widths, and labels end up as textured quads.
// The decoder tests need no font. The FontTest cases work directly on a face and its atlases,
// while the GuiFixture cases draw labels through the GUI and inspect the batches a recording
// renderer received. Tests that need a font skip themselves when there is none.
std::u32string decodeAll(std::string_view s) {
    std::u32string out;
    // No increment here: decodeUtf8 moves i past what it read. It has to advance on malformed
    // bytes too, or this loop would not end.
    for (size_t i = 0; i < s.size();)
        out += eng::decodeUtf8(s, i);
    return out;
}

struct Utf8Case {
    // Turned into a string_view by length up to the terminating zero, so a case cannot contain a
    // zero byte.
    const char* bytes;
    std::u32string codepoints;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.bytes));
}

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, Decodes) {
    EXPECT_EQ(decodeAll(GetParam().bytes), GetParam().codepoints);
}

// Malformed input gives one replacement per byte, not one per broken sequence: E2 82 is the start
// of a three-byte character and yields two. Decoding then resumes at the next byte, so the A after
// a stray 80 survives.
constexpr char32_t kBad = eng::kReplacementChar;
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8,
    ::testing::Values(Utf8Case{"Go!", U"Go!"}, Utf8Case{"Жёлтый", U"Жёлтый"},
                      Utf8Case{"Ёжик Й", U"Ёжик Й"}, Utf8Case{"€5", U"€5"},
                      Utf8Case{"\xF0\x9F\x98\x80", U"\U0001F600"},
                      Utf8Case{"\xC0\xAF", {kBad, kBad}},           // overlong '/'
                      Utf8Case{"\xED\xA0\x80", {kBad, kBad, kBad}}, // a surrogate
                      Utf8Case{"\xD0", {kBad}},                     // cut short
                      Utf8Case{"\xE2\x82", {kBad, kBad}},           // cut short
                      Utf8Case{"\x80"
                               "A",
                               {kBad, U'A'}}, // stray continuation
                      Utf8Case{"\xF8\x88\x80\x80\x80", std::u32string(5, kBad)})); // 5 bytes

class FontTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests use face without a null
    // check.
    void SetUp() override {
        face = fonts.regular();
        if (!face) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    }
    // Pixels of a glyph's bitmap with more than half coverage.
    static int inkedPixels(eng::GlyphAtlas& a, const eng::Glyph& g) {
        int n = 0;
        // x1 and y1 are exclusive, so the differences are the bitmap's size, and atlasX, atlasY is
        // its top left corner in the atlas.
        for (int y = 0; y < g.y1 - g.y0; ++y)
            for (int x = 0; x < g.x1 - g.x0; ++x)
                n += a.coverage(g.atlasX + x, g.atlasY + y) > 128;
        return n;
    }
    eng::Fonts fonts;
    eng::FontFace* face = nullptr;
};

TEST_F(FontTest, LatinAndCyrillicGlyphsAreBakedWithInk) {
    eng::GlyphAtlas& a = face->atlas(20);
    // 95 is 0x20 to 0x7E; 66 is 33 letters in two cases.
    EXPECT_GE(a.glyphCount(), 95u + 66u); // printable ASCII and the Russian alphabet up front
    for (char32_t c : std::u32string(U"AgЖйЁщ")) {
        ASSERT_TRUE(face->hasGlyph(c));
        const eng::Glyph& g = a.glyph(c);
        EXPECT_TRUE(g.drawable());
        EXPECT_GT(g.advance, 5);
        EXPECT_LT(g.advance, 26); // Ж is wider than its em
        EXPECT_GT(inkedPixels(a, g), 15) << static_cast<int>(c);
    }
    EXPECT_FALSE(a.glyph(U' ').drawable());
    EXPECT_GT(a.glyph(U' ').advance, 0);
    // Glyphs do not overlap in the atlas.
    const eng::Glyph& zh = a.glyph(U'Ж');
    const eng::Glyph& shcha = a.glyph(U'щ');
    Rect r1(zh.atlasX, zh.atlasY, zh.x1 - zh.x0, zh.y1 - zh.y0);
    Rect r2(shcha.atlasX, shcha.atlasY, shcha.x1 - shcha.x0, shcha.y1 - shcha.y0);
    // Two rectangles are apart if they are separated along at least one axis. Shared edges are
    // allowed, hence <= and not <.
    EXPECT_TRUE(r1.xMax() <= r2.x || r2.xMax() <= r1.x || r1.yMax() <= r2.y || r2.yMax() <= r1.y);
}

TEST_F(FontTest, EachPixelSizeHasItsOwnAtlasAndLateGlyphsUpdateTheTexture) {
    // This reference is kept while another size is created, so adding an atlas must not move the
    // existing ones. The address check below relies on that.
    eng::GlyphAtlas& small = face->atlas(12);
    eng::GlyphAtlas& big = face->atlas(48);
    EXPECT_NE(&small, &big);
    EXPECT_EQ(&face->atlas(12), &small);
    // The sizes differ by a factor of 4. Asking for more than 3 leaves room for the rounding of a
    // 12 px glyph to whole pixels.
    EXPECT_GT(big.glyph(U'Ж').x1 - big.glyph(U'Ж').x0,
              3 * (small.glyph(U'Ж').x1 - small.glyph(U'Ж').x0));
    const eng::Texture* t = small.texture();
    uint64_t v = t->version();
    small.glyph(U'Ω'); // not baked up front
    // The texture is fetched again rather than read through t, since adding a glyph may replace
    // it.
    EXPECT_GT(small.texture()->version(), v);
    EXPECT_EQ(small.texture()->width(), small.width());
}

TEST_F(FontTest, AnOutgrownAtlasTextureLivesUntilTheNextFrameIsOver) {
    eng::GlyphAtlas& big = face->atlas(100); // bakes on demand, starts small
    big.glyph(U'0');
    const eng::Texture* first = big.texture();
    const int firstHeight = big.height();
    // Stops at the first change of height, so the atlas has grown exactly once and one retired
    // texture is expected. The upper bound ends the loop if it never grows, and the assertion
    // after it then fails.
    for (char32_t c = 0x21; c < 0x500 && big.height() == firstHeight; ++c)
        big.glyph(c);
    ASSERT_GT(big.height(), firstHeight);
    EXPECT_NE(big.texture(), first);
    // A batch drawn earlier this frame may still point at the old texture.
    EXPECT_EQ(big.retiredTextures(), 1u);
    // Reads through the old pointer on purpose: the retired texture must still be alive and
    // unchanged.
    EXPECT_EQ(first->height(), firstHeight);
    fonts.endFrame(); // this frame
    EXPECT_EQ(big.retiredTextures(), 1u);
    fonts.endFrame(); // the next
    EXPECT_EQ(big.retiredTextures(), 0u);
}

TEST_F(FontTest, LinesBreakAtSpacesWithinTheWidth) {
    eng::GlyphAtlas& a = face->atlas(20);
    const std::string text = "Гонка по бездорожью начинается сейчас";
    std::vector<eng::TextLine> lines;
    // A width of 0 means no limit, so only newlines would break the text. This gives the full
    // width to divide below.
    eng::breakLines(a, text, 0, lines);
    ASSERT_EQ(lines.size(), 1u);
    const float full = lines[0].width;
    eng::breakLines(a, text, full / 2.5f, lines);
    // Two lines hold at most 2 / 2.5 = 0.8 of the full width, so at least three are needed.
    EXPECT_GE(lines.size(), 3u);
    std::string joined;
    for (auto& l : lines) {
        EXPECT_LE(l.width, full / 2.5f + 0.01f);
        // The space at a break belongs to neither line's byte range. Putting one back per break
        // must restore the text exactly, which shows that no characters were lost or repeated.
        if (!joined.empty()) joined += ' ';
        joined += text.substr(l.begin, l.end - l.begin);
    }
    EXPECT_EQ(joined, text);
    // A word wider than the line is split inside it; newlines always break.
    eng::breakLines(a, "WWWWWWWW", a.glyph(U'W').advance * 3, lines);
    // Three letters fit on a line, so eight split as 3, 3 and 2.
    EXPECT_EQ(lines.size(), 3u);
    eng::breakLines(a, "a\nb\n", 0, lines);
    // The newline at the end opens an empty third line.
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(GuiFixture, TextIsBakedAtItsScreenPixelSize) {
    if (!gui->fonts().regular()) GTEST_SKIP() << "no font";
    eng::GuiStyle style = gui->gui().skin().label;
    style.textShadow.reset(); // the text alone
    style.fontSize = 14;
    onGui([&](eng::Gui& g) { g.label(Rect(10, 10, 200, 40), "Привет", style); });
    frame();
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].texture->name(), "glyphs 28px"); // 14 x 2
    EXPECT_EQ(renderer.batches[0].quadCount(), 6u);
    setScreen(1920, 1080);
    frame();
    EXPECT_EQ(renderer.batches[0].texture->name(), "glyphs 47px"); // 14 x 3.375, rounded
    style.fontSize = 0;                                            // the skin's default
    frame();
    EXPECT_EQ(renderer.batches[0].texture->name(),
              "glyphs " + std::to_string(int(gui->gui().skin().fontSize * 3.375f + 0.5f)) + "px");
}

TEST_F(GuiFixture, AlignmentPlacesTextInItsRectangle) {
    if (!gui->fonts().regular()) GTEST_SKIP() << "no font";
    eng::GuiStyle style = gui->gui().skin().label;
    style.textShadow.reset(); // the text alone
    style.fontSize = 20;
    const Rect r(100, 100, 200, 80); // screen 200..600 x 200..360
    style.alignment = eng::TextAnchor::MiddleCenter;
    onGui([&](eng::Gui& g) { g.label(r, "ОК", style); });
    frame();
    ASSERT_EQ(renderer.batches.size(), 1u);
    Rect mc = renderer.batches[0].bounds();
    EXPECT_NEAR(mc.x + mc.width / 2, 400, 2);
    EXPECT_NEAR(mc.y + mc.height / 2, 280, 6); // ink centre, not the line box's
    style.alignment = eng::TextAnchor::UpperLeft;
    frame();
    Rect ul = renderer.batches[0].bounds();
    style.alignment = eng::TextAnchor::LowerRight;
    frame();
    Rect lr = renderer.batches[0].bounds();
    EXPECT_NEAR(ul.x, 200, 4);
    EXPECT_NEAR(lr.xMax(), 600, 4);
    EXPECT_LT(ul.y, 215);
    EXPECT_GT(lr.yMax(), 340);
    // Glyphs sit on whole pixels.
    for (auto& v : renderer.batches[0].corners)
        EXPECT_EQ(v.position.x, std::round(v.position.x));
}

// The skin's labels have no background: a dark shadow under the text keeps them
// readable on light scenery. The shadow goes first, the same glyphs a little down and
// right, in its own colour under the control's tint.
TEST_F(GuiFixture, ALabelsShadowIsDrawnUnderItsTextDownAndRight) {
    if (!gui->fonts().regular()) GTEST_SKIP() << "no font";
    ASSERT_TRUE(gui->gui().skin().label.textShadow) << "the skin's labels have one";
    eng::GuiStyle style = gui->gui().skin().label;
    style.fontSize = 24;
    style.textShadow = eng::Color{0, 0, 0, 0.8f};
    onGui([&](eng::Gui& g) { g.label(Rect(10, 10, 300, 40), "Shadow", style); });
    frame();
    ASSERT_EQ(renderer.batches.size(), 2u);
    const auto &shadow = renderer.batches[0], &text = renderer.batches[1];
    EXPECT_EQ(shadow.color, (eng::Color{0, 0, 0, 0.8f}));
    EXPECT_EQ(text.color, eng::Color::white());
    ASSERT_EQ(shadow.quadCount(), text.quadCount());
    const float d = 24.0f / 12.0f * 2; // GUI units at 2 screen pixels each
    EXPECT_NEAR(shadow.bounds().x - text.bounds().x, d, 0.01f);
    EXPECT_NEAR(shadow.bounds().y - text.bounds().y, d, 0.01f);
    style.textShadow.reset();
    frame();
    EXPECT_EQ(renderer.batches.size(), 1u) << "no shadow unless the style asks";
}

TEST_F(GuiFixture, WordWrapKeepsTextInsideAndCalcHeightAgrees) {
    if (!gui->fonts().regular()) GTEST_SKIP() << "no font";
    eng::GuiStyle style = gui->gui().skin().label;
    style.fontSize = 16;
    style.wordWrap = true;
    const std::string text = "Откройте новую машину в гараже за монеты";
    // Filled in by the callback, so it has a meaning only after frame() has run.
    float height = 0;
    onGui([&](eng::Gui& g) {
        g.label(Rect(20, 20, 120, 200), text, style);
        // Must be given the same width as the label's rectangle, or the two would wrap
        // differently.
        height = g.calcHeight(text, style, 120);
    });
    frame();
    Rect b = renderer.batches[0].bounds();
    EXPECT_GE(b.x, 40);
    // The rectangle spans 20 to 140 in GUI units, which is 40 to 280 on the screen.
    EXPECT_LE(b.xMax(), 280);
    EXPECT_GT(height, 3 * 16); // several lines
    // Each line below the last: the ink spans the lines, within the measured height.
    EXPECT_GT(b.height, (height - 16) * 2);
    // The label's top is 20 x 2 = 40. height is in GUI units and is doubled to match the pixel
    // bounds, with 2 px of slack.
    EXPECT_LT(b.yMax(), 40 + height * 2 + 2);
}

} // namespace
} // namespace offroad::testing
