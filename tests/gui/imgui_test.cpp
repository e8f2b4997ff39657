// The immediate GUI: which pixels a canvas rectangle covers, one click per click
// whatever the passes, toggles, and style changes showing at the next pass.
#include "gui/gui_fixture.h"

#include "platform/render/texture.h"

#include <algorithm>

namespace offroad::testing {
namespace {

using eng::Rect;
using eng::Vec2;

const Rect kQuickRace(370, 150, 90, 110); // canvas units of the 480x320 canvas

struct Coverage {
    float screenW, screenH;
    Vec2 pixel;
    bool inside;
};

void PrintTo(const Coverage& c, std::ostream* os) {
    *os << c.screenW << "x" << c.screenH << " pixel " << c.pixel.x << "," << c.pixel.y;
}

class CanvasCoverage : public GuiFixture, public ::testing::WithParamInterface<Coverage> {};

// Stretched, not letter-boxed: 960x640 scales by 2 both ways (the button covers
// pixels 740..919 across, 300..519 down); 1920x1080 by 4 across and 3.375 down
// (1480..1839 across, 506.25..877.5 down, so pixel rows 507..877).
TEST_P(CanvasCoverage, ClickJustInsideOrOutside) {
    const Coverage c = GetParam();
    setScreen(c.screenW, c.screenH);
    int clicks = 0;
    onGui([&](eng::Gui& g) { clicks += g.button(kQuickRace, "") ? 1 : 0; });
    clickInOneFrame(c.pixel);
    EXPECT_EQ(clicks, c.inside ? 1 : 0)
        << c.screenW << "x" << c.screenH << " at " << c.pixel.x << "," << c.pixel.y;
}

INSTANTIATE_TEST_SUITE_P(
    ScreenSizes, CanvasCoverage,
    ::testing::Values(
        Coverage{960, 640, {740, 300}, true}, Coverage{960, 640, {739, 300}, false},
        Coverage{960, 640, {740, 299}, false}, Coverage{960, 640, {919, 519}, true},
        Coverage{960, 640, {920, 519}, false}, Coverage{960, 640, {919, 520}, false},
        Coverage{1920, 1080, {1480, 507}, true}, Coverage{1920, 1080, {1479, 507}, false},
        Coverage{1920, 1080, {1480, 506}, false}, Coverage{1920, 1080, {1839, 877}, true},
        Coverage{1920, 1080, {1840, 877}, false}, Coverage{1920, 1080, {1839, 878}, false}));

TEST_F(GuiFixture, ButtonBackgroundIsDrawnOverTheRectanglesPixels) {
    const eng::Texture* bg = gui->gui().skin().button.normal.background.get();
    onGui([&](eng::Gui& g) { g.button(kQuickRace, "", g.skin().button); });
    frame();
    const auto* b = renderer.withTexture(bg);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bounds(), Rect(740, 300, 180, 220));
    setScreen(1920, 1080);
    frame();
    b = renderer.withTexture(bg);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->bounds().x, 1480);
    EXPECT_FLOAT_EQ(b->bounds().y, 506.25f);
    EXPECT_FLOAT_EQ(b->bounds().xMax(), 1840);
    EXPECT_FLOAT_EQ(b->bounds().yMax(), 877.5f);
}

TEST_F(GuiFixture, OneClickIsOneTrueWhateverThePasses) {
    int clicks = 0, passes = 0;
    onGui([&](eng::Gui& g) {
        ++passes;
        clicks += g.button(kQuickRace, "Go") ? 1 : 0;
    });
    // Motion, a key, press, more motion inside, release: six passes in one frame.
    input->setMousePosition({800, 400});
    input->setKey(eng::Key::Space, true);
    input->setMouseButton(0, true);
    input->setMousePosition({810, 410});
    input->setMouseButton(0, false);
    input->setKey(eng::Key::Space, false);
    frame();
    EXPECT_EQ(passes, 7); // six events and the drawing pass
    EXPECT_EQ(clicks, 1);
    frame();
    frame();
    EXPECT_EQ(clicks, 1);
    clickOverTwoFrames({800, 400});
    EXPECT_EQ(clicks, 2);
}

TEST_F(GuiFixture, PressAndReleaseMustBothBeInside) {
    int clicks = 0;
    onGui([&](eng::Gui& g) { clicks += g.button(kQuickRace, "") ? 1 : 0; });
    input->setMousePosition({100, 100}); // outside
    input->setMouseButton(0, true);
    frame();
    input->setMousePosition({800, 400}); // dragged in
    input->setMouseButton(0, false);
    frame();
    EXPECT_EQ(clicks, 0);
    input->setMouseButton(0, true); // pressed inside
    frame();
    input->setMousePosition({100, 100}); // and dragged away
    input->setMouseButton(0, false);
    frame();
    EXPECT_EQ(clicks, 0);
    // A tap of the first finger is a click too.
    input->touchDown(4, {800, 400});
    input->touchUp(4, {800, 400});
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiFixture, PressCapturedByTheFirstButtonOnly) {
    int a = 0, b = 0;
    // Two overlapping buttons: the press goes to one of them, the click too.
    onGui([&](eng::Gui& g) {
        a += g.button(Rect(100, 100, 100, 50), "") ? 1 : 0;
        b += g.button(Rect(150, 100, 100, 50), "") ? 1 : 0;
    });
    clickInOneFrame({2 * 175, 2 * 125});
    EXPECT_EQ(a + b, 1);
}

TEST_F(GuiFixture, ToggleSwitchedOnReadsOnInEveryLaterPass) {
    bool on = false;
    std::vector<bool> seen;
    onGui([&](eng::Gui& g) {
        on = g.toggle(Rect(170, 10, 140, 40), on, "Low");
        seen.push_back(on);
    });
    frame();
    EXPECT_EQ(seen, std::vector<bool>{false});
    seen.clear();
    input->setMousePosition({480, 60});
    input->setMouseButton(0, true);
    input->setMouseButton(0, false);
    input->setMousePosition({10, 10});
    frame(); // move, down, up, move, draw
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, true}));
    seen.clear();
    frame();
    frame();
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    clickOverTwoFrames({480, 60});
    EXPECT_FALSE(on);
}

TEST_F(GuiFixture, StyleChangesShowAtTheNextPass) {
    eng::GuiStyle style = gui->gui().skin().button;
    style.normal.textColor = eng::Color::white();
    auto red = eng::Texture::solid(eng::Color::red());
    onGui([&](eng::Gui& g) { g.button(Rect(10, 10, 200, 60), "Garage", style); });
    frame();
    const eng::Texture* normal = style.normal.background.get();
    ASSERT_NE(renderer.withTexture(normal), nullptr);
    ASSERT_FALSE(renderer.batches.empty());
    EXPECT_EQ(renderer.batches.back().color, eng::Color::white()); // the text

    // The garage swaps the background and the text colour between frames.
    style.normal.background = red;
    style.normal.textColor = eng::Color::yellow();
    frame();
    EXPECT_EQ(renderer.withTexture(normal), nullptr);
    EXPECT_NE(renderer.withTexture(red.get()), nullptr);
    EXPECT_EQ(renderer.batches.back().color, eng::Color::yellow());
}

TEST_F(GuiFixture, HoverAndPressShowTheirStates) {
    const eng::GuiStyle& s = gui->gui().skin().button;
    onGui([&](eng::Gui& g) { g.button(kQuickRace, ""); });
    input->setMousePosition({800, 400});
    frame();
    EXPECT_NE(renderer.withTexture(s.hover.background.get()), nullptr);
    input->setMouseButton(0, true);
    frame();
    EXPECT_NE(renderer.withTexture(s.active.background.get()), nullptr);
    input->setMouseButton(0, false);
    input->setMousePosition({10, 10});
    frame();
    EXPECT_NE(renderer.withTexture(s.normal.background.get()), nullptr);
}

// A caption wider than its button is drawn smaller, inside the button; one that fits
// keeps the skin's size.
TEST_F(GuiFixture, ButtonCaptionsTooWideForTheirButtonShrinkToFitInside) {
    const eng::GuiSkin& skin = gui->gui().skin();
    const Rect narrow(10, 280, 110, 15), wide(10, 280, 300, 15); // canvas units; x2 in pixels
    // The extent of everything drawn but the button's own background, in pixels.
    auto caption = [&](const char* text, const Rect& button) {
        onGui([&](eng::Gui& g) { g.button(button, text); });
        frame();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& b : renderer.batches) {
            if (b.texture == skin.button.normal.background.get() ||
                b.texture == skin.button.hover.background.get())
                continue;
            const Rect r = b.bounds();
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.xMax()), y1 = std::max(y1, r.yMax());
        }
        EXPECT_LT(x0, x1) << text;
        return Rect(x0, y0, x1 - x0, y1 - y0);
    };
    EXPECT_EQ(caption("Back", narrow).height, caption("Back", wide).height);

    const Rect unshrunk = caption("Illumination More/Less", wide);
    ASSERT_GT(unshrunk.width, 220.0f); // too wide for the narrow button at the skin's size
    const Rect shrunk = caption("Illumination More/Less", narrow);
    EXPECT_GE(shrunk.x, 20.0f);
    EXPECT_LE(shrunk.xMax(), 240.0f);
    EXPECT_LT(shrunk.height, unshrunk.height);
    EXPECT_GT(shrunk.height, 0.6f * unshrunk.height - 1);
}

TEST_F(GuiFixture, DrawsOnlyInTheDrawingPassWithPixelProjection) {
    onGui([&](eng::Gui& g) {
        g.box(Rect(120, 80, 240, 160), "", g.skin().box);
        g.label(Rect(240, 130, 40, 60), "3");
    });
    input->setMousePosition({5, 5});
    input->setKey(eng::Key::Escape, true);
    frame();
    EXPECT_EQ(renderer.pushes, 1);
    EXPECT_EQ(renderer.pops, 1);
    EXPECT_EQ(renderer.pixelMatrix, (Vec2{960, 640}));
    // The box's nine slices in one batch, then the label's glyph.
    ASSERT_GE(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].texture, gui->gui().skin().box.normal.background.get());
    EXPECT_EQ(renderer.batches[0].quadCount(), 9u);
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(240, 160, 480, 320));
}

TEST_F(GuiFixture, ASliderJumpsToThePressFollowsTheDragAndStopsAtItsEnds) {
    // A track 120 units wide at x 100, 20 tall: the thumb's centre travels 110 to 210.
    float value = 0.5f;
    float other = 0.5f; // a second slider the drag must not move
    onGui([&](eng::Gui& g) {
        value = g.horizontalSlider(Rect(100, 100, 120, 20), value, 0, 1);
        other = g.horizontalSlider(Rect(100, 150, 120, 20), other, 0, 1);
    });
    auto at = [](float x, float y) { return eng::Vec2{2 * x, 2 * y}; }; // canvas to pixels
    input->setMousePosition(at(135, 110));                              // a quarter along
    input->setMouseButton(0, true);
    frame();
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    struct Step {
        float x, y, expected;
    };
    // Dragging keeps the slider even off its track, clamped at the ends.
    for (Step s : {Step{185, 110, 0.75f}, Step{185, 160, 0.75f}, Step{400, 110, 1.0f},
                   Step{20, 300, 0.0f}}) {
        input->setMousePosition(at(s.x, s.y));
        frame();
        EXPECT_NEAR(value, s.expected, 1e-4f) << s.x << ", " << s.y;
        EXPECT_EQ(other, 0.5f);
    }
    input->setMouseButton(0, false);
    frame();
    input->setMousePosition(at(200, 110)); // moving after the release changes nothing
    frame();
    EXPECT_NEAR(value, 0.0f, 1e-4f);
}

} // namespace
} // namespace offroad::testing
