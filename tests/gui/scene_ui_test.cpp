// Scene UI: anchored rectangles, canvas scaling, buttons bound to operations, and
// presses on them kept from the immediate GUI below.
#include "gui/gui_fixture.h"
#include "support/scene_fixture.h"

#include "platform/core/log.h"
#include "platform/data/component_registry.h"
#include "platform/data/fields.h"
#include "platform/gui/canvas.h"
#include "platform/gui/ui_button.h"
#include "platform/gui/ui_rect.h"
#include "platform/gui/ui_text.h"

#include <cmath>

namespace offroad::testing {
namespace {

using eng::Rect;
using eng::Vec2;

// A gameplay script with a public operation for buttons to call.
class UiTestTarget : public eng::Component {
public:
    int pokes = 0;
    void Poke() { ++pokes; }
    static void describe(eng::Fields<UiTestTarget>& f) { f.operation("Poke", &UiTestTarget::Poke); }
};

// A 480x320 HUD on a 960x640 screen (2 pixels per canvas unit): a pause button in
// the top right corner (canvas x 410..470, y 270..310 up, so screen pixels x
// 820..939, y 20..99) and a Cyrillic text.
const char* kHud = R"({"objects": [
  {"name": "mainSceneObject", "components": [{"class": "UiTestTarget"}]},
  {"name": "HUD", "components": [{"class": "Canvas", "fields": {"referenceResolution": [480, 320]}}],
   "children": [
    {"name": "PauseButton", "components": [
      {"class": "UiRect", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                     "position": [-10, -10], "size": [60, 40]}},
      {"class": "UiImage", "fields": {"color": "#ffffff"}},
      {"class": "UiButton", "fields": {"target": "mainSceneObject", "component": "UiTestTarget",
                                       "operation": "OnMissing"}}]},
    {"name": "Speed", "components": [
      {"class": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                     "position": [10, 10], "size": [200, 30]}},
      {"class": "UiText", "fields": {"text": "Скорость 42", "fontSize": 20, "alignment": "MiddleLeft"}}]}
  ]}
]})";

class SceneUiTest : public SceneFixture {
protected:
    SceneUiTest() {
        eng::ComponentRegistry::instance().add<UiTestTarget>("UiTestTarget");
        system()->setRenderer(&renderer);
        system()->setScreenSize(960, 640);
    }
    eng::GuiSystem* system() { return engine().service<eng::GuiSystem>(); }
    // The HUD with its button bound to `operation`.
    void loadHud(const std::string& operation = "Poke") {
        std::string json = kHud;
        json.replace(json.find("OnMissing"), 9, operation);
        loadInline(json);
        target = find("mainSceneObject")->getComponent<UiTestTarget>();
        ASSERT_NE(target, nullptr);
    }
    void click(Vec2 p) {
        auto* in = eng::Input::of(engine());
        in->setMousePosition(p);
        in->setMouseButton(0, true);
        step();
        in->setMouseButton(0, false);
        step();
    }
    RecordingRenderer renderer;
    UiTestTarget* target = nullptr;
};

TEST_F(SceneUiTest, ClickInsideRunsTheBoundOperation) {
    loadHud();
    click({880, 60});
    EXPECT_EQ(target->pokes, 1);
    click({819, 60});  // one pixel left of the button
    click({880, 100}); // one pixel below it
    EXPECT_EQ(target->pokes, 1);
    click({939, 20}); // its top right pixel
    EXPECT_EQ(target->pokes, 2);
}

TEST_F(SceneUiTest, ReleaseOutsideCancels) {
    loadHud();
    auto* in = eng::Input::of(engine());
    in->setMousePosition({880, 60});
    in->setMouseButton(0, true);
    step();
    in->setMousePosition({500, 300});
    in->setMouseButton(0, false);
    step();
    EXPECT_EQ(target->pokes, 0);
}

TEST_F(SceneUiTest, ScriptPressRunsTheOperation) {
    loadHud();
    ASSERT_TRUE(host().pressUiButton);
    EXPECT_TRUE(host().pressUiButton(*find("HUD/PauseButton")));
    EXPECT_EQ(target->pokes, 1);
    EXPECT_FALSE(host().pressUiButton(*find("HUD/Speed"))); // no button there
    find("HUD/PauseButton")->getComponent<eng::UiButton>()->interactable = false;
    EXPECT_FALSE(host().pressUiButton(*find("HUD/PauseButton")));
    find("HUD")->setActive(false);
    find("HUD/PauseButton")->getComponent<eng::UiButton>()->interactable = true;
    EXPECT_FALSE(host().pressUiButton(*find("HUD/PauseButton")));
    EXPECT_EQ(target->pokes, 1);
}

TEST_F(SceneUiTest, BadBindingIsReportedNotCrashed) {
    loadHud("NoSuchOperation");
    eng::LogCapture log;
    click({880, 60});
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "NoSuchOperation"));
}

TEST_F(SceneUiTest, PressOnAUiButtonDoesNotReachTheGuiBelow) {
    loadHud();
    int guiClicks = 0;
    auto* probe = engine().createObject("menu")->addComponent<GuiProbe>();
    // An immediate-mode button under the whole screen.
    probe->draw = [&](eng::Gui& g) { guiClicks += g.button(Rect(0, 0, 960, 640), "") ? 1 : 0; };
    step();
    click({880, 60});
    EXPECT_EQ(target->pokes, 1);
    EXPECT_EQ(guiClicks, 0);
    click({400, 400});
    EXPECT_EQ(guiClicks, 1);
    EXPECT_EQ(target->pokes, 1);
}

TEST_F(SceneUiTest, ImagesAndTextsAreDrawnWhereTheirRectsAre) {
    loadHud();
    step();
    ASSERT_GE(renderer.batches.size(), 2u);
    // The button's image: flat colour over its pixels.
    EXPECT_EQ(renderer.batches[0].texture, nullptr);
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(820, 20, 120, 80));
    // Ten glyphs of "Скорость 42" (the space draws nothing), left in the text's rect
    // (screen x 20..420, y 560..620), at 40 px.
    const auto& text = renderer.batches[1];
    ASSERT_NE(text.texture, nullptr);
    EXPECT_EQ(text.quadCount(), 10u);
    EXPECT_EQ(text.texture->name(), "glyphs 40px");
    Rect b = text.bounds();
    EXPECT_GE(b.x, 20);
    EXPECT_LT(b.x, 26);
    EXPECT_GT(b.y, 560);
    EXPECT_LT(b.yMax(), 620);
    // Changed at run time, shown next frame.
    find("HUD/Speed")->getComponent<eng::UiText>()->setText("Ж");
    renderer.clear();
    step();
    EXPECT_EQ(renderer.batches[1].quadCount(), 1u);
}

TEST_F(SceneUiTest, TurnedImagesTurnAboutTheirPivot) {
    loadHud();
    eng::Transform& t = find("HUD/PauseButton")->transform();
    t.setLocalEulerAngles({0, 0, 90}); // a quarter turn in the screen's plane
    renderer.clear();
    step();
    Rect b = renderer.batches[0].bounds();
    EXPECT_NEAR(b.width, 80, 1e-3f);
    EXPECT_NEAR(b.height, 120, 1e-3f);
    // The pivot (the top right corner) stays put.
    EXPECT_TRUE(std::fabs(b.x - 940) < 1e-3f || std::fabs(b.xMax() - 940) < 1e-3f);
    EXPECT_TRUE(std::fabs(b.y - 20) < 1e-3f || std::fabs(b.yMax() - 20) < 1e-3f);
    t.setLocalEulerAngles({0, 60, 0}); // a turn about the vertical axis narrows it
    renderer.clear();
    step();
    b = renderer.batches[0].bounds();
    EXPECT_NEAR(b.width, 60, 1e-2f);
    EXPECT_NEAR(b.height, 80, 1e-2f);
    EXPECT_NEAR(b.xMax(), 940, 1e-2f);
}

struct Layout {
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << "expected " << l.expected.x << "," << l.expected.y << " " << l.expected.width << "x"
        << l.expected.height;
}

class UiRectLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(UiRectLayout, PlacesTheRectangleInItsParent) {
    const Layout& l = GetParam();
    eng::UiRect r;
    r.anchorMin = l.anchorMin, r.anchorMax = l.anchorMax, r.pivot = l.pivot;
    r.position = l.position, r.size = l.size;
    EXPECT_EQ(r.layout(Rect(0, 0, 480, 320)), l.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, UiRectLayout,
    ::testing::Values(
        // Centred, fixed size.
        Layout{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, Rect(190, 135, 100, 50)},
        // Stretched over the parent with a 10 unit margin.
        Layout{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, Rect(10, 10, 460, 300)},
        // Pinned to the top right corner.
        Layout{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 40}, Rect(410, 270, 60, 40)},
        // A bar along the bottom edge.
        Layout{{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 30}, Rect(0, 0, 480, 30)},
        // Offset from the left middle, pivot at its left edge.
        Layout{{0, .5f}, {0, .5f}, {0, .5f}, {20, 5}, {80, 40}, Rect(20, 145, 80, 40)}));

struct Scaling {
    Vec2 screen;
    float match;
    float factor;
};

void PrintTo(const Scaling& c, std::ostream* os) {
    *os << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

class CanvasScaling : public ::testing::TestWithParam<Scaling> {};

TEST_P(CanvasScaling, ScalesUniformlyWithTheScreen) {
    eng::Canvas c;
    c.referenceResolution = {480, 320};
    c.match = GetParam().match;
    EXPECT_NEAR(c.scaleFactor(GetParam().screen), GetParam().factor, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(Scaling{{960, 640}, 0.5f, 2.0f},
                                           Scaling{{960, 640}, 0.0f, 2.0f},
                                           Scaling{{1920, 1080}, 0.0f, 4.0f},
                                           Scaling{{1920, 1080}, 1.0f, 3.375f},
                                           Scaling{{1920, 1080}, 0.5f, 3.6742f}));

} // namespace
} // namespace offroad::testing
