// GUI styles from scene data, and back.
#include "platform/core/engine.h"
#include "platform/data/json.h"
#include "platform/data/load_context.h"
#include "platform/gui/gui_style_codec.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

namespace {

using eng::Json;

// Each read() starts from a default GuiStyle, so what one text sets cannot show up in the next. A
// DataError passes straight through to the caller, which BadStyles relies on.
class StyleCodec : public ::testing::Test {
protected:
    eng::GuiStyle read(const char* text) {
        eng::GuiStyle s;
        eng::readValue(Json::parse(text), s, ctx);
        return s;
    }
    eng::Engine engine;
    // Must stay below engine: members are built in declaration order and this one takes a
    // reference to it. The name is what BadStyles expects back from DataError::file().
    eng::LoadContext ctx{engine, "menu.json"};
};

TEST_F(StyleCodec, ReadsEveryField) {
    eng::GuiStyle s = read(R"({"background": "solid:#ff000080", "textColor": "#00ff00",
        "fontSize": 18, "fontStyle": "Bold", "alignment": "LowerRight",
        "padding": [1, 2, 3, 4], "border": 6, "wordWrap": true, "textShadow": "#00000080",
        "hover": {"textColor": "#0000ff"}, "onNormal": {"background": "solid:#ffffff"}})");
    ASSERT_NE(s.normal.background, nullptr);
    // The last two hex digits are alpha: 0x80 is 128, about half opaque.
    EXPECT_EQ(s.normal.background->pixel(0, 0), eng::Color::rgb8(255, 0, 0, 128));
    EXPECT_EQ(*s.normal.textColor, eng::Color::green());
    EXPECT_EQ(s.fontSize, 18);
    EXPECT_EQ(s.fontStyle, eng::FontStyle::Bold);
    EXPECT_EQ(s.alignment, eng::TextAnchor::LowerRight);
    EXPECT_EQ(s.padding, (eng::RectOffset{1, 2, 3, 4}));
    // A single number stands for all four sides, while padding above is given side by side.
    EXPECT_EQ(s.border, (eng::RectOffset{6, 6, 6, 6}));
    EXPECT_TRUE(s.wordWrap);
    EXPECT_EQ(*s.textShadow, eng::Color::rgb8(0, 0, 0, 128));
    // Unset state values fall back: hover keeps normal's background, takes its own colour.
    EXPECT_EQ(s.backgroundFor(true, false, false), s.normal.background.get());
    EXPECT_EQ(s.textColorFor(true, false, false), eng::Color::blue());
    EXPECT_EQ(s.textColorFor(false, true, false), eng::Color::blue()); // active -> hover
    // With only the third flag set the onNormal look is chosen, so its white background replaces
    // the red one.
    EXPECT_EQ(s.backgroundFor(false, false, true), s.onNormal.background.get());
    EXPECT_EQ(s.textColorFor(false, false, false), eng::Color::green());
}

// Goes from text to style to JSON and back to a second style. The styles are compared, not the
// texts, because the writer may spell a value differently.
TEST_F(StyleCodec, WritesWhatItReads) {
    eng::GuiStyle s = read(R"({"background": "solid:#102030", "textColor": "#ffffff",
        "fontSize": 14, "alignment": "MiddleCenter", "padding": [4, 4, 2, 2], "wordWrap": false,
        "textShadow": "#000000cc"})");
    Json out = eng::toJson(s);
    // The colour was read with six digits and comes back with eight: an opaque alpha is written
    // out as ff.
    EXPECT_EQ(out["background"], "solid:#102030ff");
    EXPECT_EQ(out["alignment"], "MiddleCenter");
    eng::GuiStyle again;
    eng::readValue(out, again, ctx);
    EXPECT_EQ(again.fontSize, 14);
    EXPECT_EQ(again.padding, s.padding);
    EXPECT_EQ(again.alignment, s.alignment);
    EXPECT_EQ(again.textShadow, s.textShadow);
}

struct BadStyle {
    const char* json;
    const char* path; // where the error points
};

// googletest finds this by argument lookup and shows the JSON itself when a case fails, so it has
// to stay in the namespace of BadStyle.
void PrintTo(const BadStyle& b, std::ostream* os) {
    *os << b.json;
}

// StyleCodec is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class BadStyles : public StyleCodec, public ::testing::WithParamInterface<BadStyle> {};

TEST_P(BadStyles, NameTheFileAndPlace) {
    try {
        // Has to throw. If it returns, FAIL ends the test, and an exception of another type is not
        // caught here and fails the case too.
        read(GetParam().json);
        FAIL() << "accepted " << GetParam().json;
    } catch (const eng::DataError& e) {
        EXPECT_EQ(e.file(), "menu.json");
        EXPECT_EQ(e.path(), GetParam().path);
    }
}

// Covers an unknown enum name, a wrong type, a negative size, a wrong element count, an unknown
// key and a missing image. The hover case shows that a nested error carries its parent's key in
// the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStyles,
    ::testing::Values(BadStyle{R"({"alignment": "Middle"})", "/alignment"},
                      BadStyle{R"({"fontSize": "big"})", "/fontSize"},
                      BadStyle{R"({"fontSize": -3})", "/fontSize"},
                      BadStyle{R"({"padding": [1, 2, 3]})", "/padding"},
                      BadStyle{R"({"colour": "#fff"})", "/colour"},
                      BadStyle{R"({"background": "images/no_such_image.png"})", "/background"},
                      BadStyle{R"({"hover": {"textColor": "red"}})", "/hover/textColor"},
                      BadStyle{R"([1, 2])", ""}));

} // namespace
