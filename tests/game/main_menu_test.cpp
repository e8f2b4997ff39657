// The main menu's three picture buttons on the stretched 480 x 320 canvas.
#include "game/flow_fixture.h"

namespace offroad::testing {
namespace {

constexpr eng::Rect quickRace{370, 150, 90, 110}, careerMode{20, 160, 120, 60},
    exitGame{440, 10, 40, 40};

class MainMenu : public FlowFixture {
protected:
    MainMenu() {
        host().scenes().addInlineScene("garage", R"({"objects": [{"name": "garageStub"}]})");
        loadScene("menu");
    }
    void tapPixel(eng::Vec2 p) {
        eng::Input* input = eng::Input::of(engine());
        input->setMousePosition(p);
        input->setMouseButton(0, true);
        step();
        input->setMouseButton(0, false);
        step();
    }
};

TEST_F(MainMenu, QuickRaceShowsTheLoadingOverlayThenLoadsTheGarage) {
    EXPECT_FALSE(find("LoadingEffect")->activeSelf());
    click(quickRace);
    EXPECT_TRUE(find("LoadingEffect")->activeSelf()); // shown while the menu is still up
    EXPECT_EQ(engine().sceneName(), "menu");
    step();
    EXPECT_EQ(engine().sceneName(), "garage");
}

TEST_F(MainMenu, CareerModeChangesNothing) {
    click(careerMode);
    step();
    EXPECT_EQ(engine().sceneName(), "menu");
    EXPECT_FALSE(find("LoadingEffect")->activeSelf());
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_TRUE(store->values.empty());
}

TEST_F(MainMenu, ExitCommitsTheStoreAndQuits) {
    click(exitGame);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_GE(store->commits, 1);
}

// The canvas is stretched to the screen: the quick race button's edges in pixels.
struct ScreenCase {
    int width, height;
    eng::Vec2 inside, outside;
};

class MenuOnScreen : public MainMenu, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(MenuOnScreen, QuickRaceCoversItsStretchedRectangle) {
    const ScreenCase& c = GetParam();
    eng::Screen* screen = eng::Screen::of(engine());
    screen->setSize(c.width, c.height);
    tapPixel(c.outside);
    EXPECT_FALSE(engine().isSceneLoadPending());
    tapPixel(c.inside);
    EXPECT_TRUE(engine().isSceneLoadPending());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MenuOnScreen,
    ::testing::Values(
        // 960 x 640: the button covers (740, 300) to (920, 520).
        ScreenCase{960, 640, {740.5f, 300.5f}, {739.5f, 300.5f}},
        ScreenCase{960, 640, {919.5f, 519.5f}, {920.5f, 519.5f}},
        ScreenCase{960, 640, {800, 400}, {800, 521}},
        // 1920 x 1080: 4 across and 3.375 down, stretched rather than letter-boxed.
        ScreenCase{1920, 1080, {1480.5f, 506.5f}, {1480.5f, 505.5f}},
        ScreenCase{1920, 1080, {1839.5f, 877.0f}, {1840.5f, 877.0f}}));

} // namespace
} // namespace offroad::testing
