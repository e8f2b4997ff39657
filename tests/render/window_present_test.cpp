// A window shows each frame when the next one begins to draw into the screen, so that
// the next frame's game logic runs while the device still draws the last one; a
// screenshot between frames reads the finished frame at once. SDL's offscreen driver
// gives the window, so no display is needed.
#include "render_fixture.h"
#include "support/temp_file.h"

#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/install_render.h"
#include "platform/render/window.h"

#include <filesystem>

namespace offroad::testing {
namespace {

class WindowPresent : public RenderFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        HostOptions o;
        o.headless = false;
        o.storePath = ":memory:";
        o.seedGiven = true;
        o.seed = 1;
        o.width = 160;
        o.height = 120;
        host_ = std::make_unique<GameHost>(o);
        ASSERT_NE(render().window(), nullptr) << "no OpenGL ES 3.0 through SDL's offscreen driver";
        ASSERT_FALSE(render().window()->isOffscreen());
    }
    int swaps() { return render().window()->swapCount(); }
    void paint(eng::Color colour) {
        find("Cam")->getComponent<eng::Camera>()->backgroundColor = colour;
    }
    // The colour in the middle of a screenshot, taken now.
    eng::Color shotNow(const char* name) {
        TempFile file(std::string("-") + name);
        EXPECT_TRUE(eng::saveScreenshot(engine(), file.path()));
        EXPECT_FALSE(render().screenshotPending());
        EXPECT_TRUE(std::filesystem::exists(file.path()));
        eng::Image img = eng::loadImageFile(file.path());
        return img.average(60, 40, 40, 40);
    }
};

TEST_F(WindowPresent, EachFrameIsShownAsTheNextDrawsAndScreenshotsReadTheFinishedOne) {
    // Before any frame the back buffer holds nothing: the shot waits for a frame's end.
    TempFile early("-window_first.png");
    ASSERT_TRUE(eng::saveScreenshot(engine(), early.path()));
    EXPECT_TRUE(render().screenshotPending());

    loadInline(R"({"objects": [{"name": "Cam", "components": [{"class": "Camera",
        "fields": {"clearFlags": "SolidColor", "backgroundColor": "#ff0000"}}]}]})");
    EXPECT_FALSE(render().screenshotPending());
    EXPECT_TRUE(std::filesystem::exists(early.path()));
    EXPECT_EQ(swaps(), 0) << "the first frame waits for the second to begin drawing";
    EXPECT_GT(shotNow("window_red.png").r, 0.9f);

    paint(eng::Color::blue());
    step();
    EXPECT_EQ(swaps(), 1);
    eng::Color blue = shotNow("window_blue.png");
    EXPECT_GT(blue.b, 0.9f);
    EXPECT_LT(blue.r, 0.1f);

    step(3);
    EXPECT_EQ(swaps(), 4);
}

} // namespace
} // namespace offroad::testing
