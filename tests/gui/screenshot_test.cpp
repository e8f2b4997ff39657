// The GUI drawn by the GL back end over a 3D scene, read back from the screen.
// Skipped where GL ES 3 cannot start (the null back end draws nothing to look at).
// Set OFFROAD_SCREENSHOT_DIR to keep the picture (gui_over_scene.png).
#include "gui/gui_fixture.h"
#include "support/scene_fixture.h"

#include "platform/render/image.h"
#include "platform/render/install_render.h"
#include "platform/render/renderer.h"

#include <cstdlib>
#include <unistd.h>

namespace offroad::testing {
namespace {

using eng::Rect;

const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 2.5, -6], "rotation": [18, 0, 0],
   "components": [{"class": "Camera", "fields": {"fieldOfView": 60, "clearFlags": "SolidColor",
                                                  "backgroundColor": "#5a86c0"}}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"class": "Light"}]},
  {"name": "Ground", "scale": [20, 1, 20], "components": [
    {"class": "MeshFilter", "fields": {"mesh": "plane"}},
    {"class": "MeshRenderer", "fields": {"materials": [{"shader": "lit", "color": "#6b8e3a"}]}}]},
  {"name": "Crate", "position": [0, 1, 0], "rotation": [0, 30, 0], "scale": [2, 2, 2],
   "components": [
    {"class": "MeshFilter", "fields": {"mesh": "cube"}},
    {"class": "MeshRenderer", "fields": {"materials": [{"shader": "lit", "color": "#c05020"}]}}]}
]})";

HostOptions glOptions() {
    HostOptions o;
    o.headless = true;
    o.offscreenRendering = true;
    o.storePath = ":memory:";
    o.seed = 1;
    o.seedGiven = true;
    o.width = 960;
    o.height = 640;
    return o;
}

TEST(GuiScreenshot, ButtonsLabelsAndCyrillicTextOverTheScene) {
    GameHost host(glOptions());
    eng::Engine& engine = host.engine();
    auto* renderer = engine.service<eng::Renderer>();
    if (!renderer || std::string(renderer->backendName()) == "null")
        GTEST_SKIP() << "no GL ES 3 here";
    host.scenes().addInlineScene("shot", kScene);
    engine.loadScene("shot");
    host.frame(1.0f / 60.0f);
    ASSERT_FALSE(engine.lastLoadFailed());

    eng::GuiStyle title = eng::Gui::of(engine)->skin().label;
    title.fontSize = 24;
    title.fontStyle = eng::FontStyle::Bold;
    title.alignment = eng::TextAnchor::MiddleCenter;
    bool low = true;
    auto* probe = engine.createObject("menu")->addComponent<GuiProbe>();
    probe->draw = [&](eng::Gui& g) {
        g.setMatrix(canvasMatrix(960, 640));
        g.box(Rect(120, 20, 240, 60), "");
        g.label(Rect(120, 20, 240, 60), "Бездорожье 4×4", title);
        g.button(Rect(20, 250, 130, 50), "Быстрая гонка");
        g.button(Rect(330, 250, 130, 50), "Garage — Гараж");
        low = g.toggle(Rect(170, 260, 140, 40), low, "Low");
        g.label(Rect(20, 100, 150, 80), "Лучшее время: 1:23.45 (Ёлки)");
    };
    host.frame(1.0f / 60.0f);
    host.frame(1.0f / 60.0f);

    eng::Image shot;
    std::string dir =
        std::getenv("OFFROAD_SCREENSHOT_DIR") ? std::getenv("OFFROAD_SCREENSHOT_DIR") : "/tmp";
    std::string path = dir + "/gui_over_scene_" + std::to_string(getpid()) + ".png";
    if (std::getenv("OFFROAD_SCREENSHOT_DIR")) path = dir + "/gui_over_scene.png";
    ASSERT_TRUE(eng::saveScreenshot(engine, path));
    shot = eng::loadImageFile(path);
    if (!std::getenv("OFFROAD_SCREENSHOT_DIR")) std::remove(path.c_str());
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 640);

    // The sky shows where there is no GUI; the crate is drawn in the middle.
    eng::Color sky = shot.average(880, 10, 20, 20);
    EXPECT_GT(sky.b, sky.r);
    // The box darkens the sky behind it (screen 240..720 x 40..160), away from its text.
    eng::Color boxed = shot.average(256, 56, 16, 10);
    EXPECT_LT(boxed.b, sky.b * 0.7f);
    // Button backgrounds are grey-dark over the scene (screen 40..300 x 500..600).
    eng::Color button = shot.average(50, 510, 10, 10);
    EXPECT_NEAR(button.r, button.b, 0.08f);
    // Text is there: bright pixels on the dark box where the title is.
    int bright = 0;
    for (int y = 40; y < 160; ++y)
        for (int x = 240; x < 720; ++x)
            bright += shot.pixel(x, y).r > 0.9f && shot.pixel(x, y).b > 0.9f;
    EXPECT_GT(bright, 200);
}

} // namespace
} // namespace offroad::testing
