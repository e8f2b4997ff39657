// The race scene controller's GUI step: the countdown and the pause and
// try-again panels, on the 480 x 320 canvas stretched over the screen.
#include "game/race/main_scene_script.h"

#include "game/race/race_clock.h"
#include "platform/gui/gui.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/render/screen.h"
#include "vehicles/car_control.h"

namespace offroad {

namespace {

using eng::GuiStyle;
using eng::Rect;

// Canvas rectangles of the countdown and the panels.
constexpr Rect kCountdown{240, 130, 40, 60};
constexpr Rect kPanel{120, 80, 240, 160};
constexpr Rect kTitle{120, 40, 240, 160};
constexpr Rect kRestart{140, 180, 80, 30};
constexpr Rect kGarage{260, 180, 80, 30};
// Between the title and the two buttons: the pause panel's resume button, and the
// line that says why the try-again panel is up.
constexpr Rect kResume{170, 140, 140, 30};
constexpr Rect kReason{120, 150, 240, 26};
constexpr int kReasonFontSize = 15;

} // namespace

void mainSceneScript::onGui() {
    if (!eng::Gui::of(engine())) return;
    AutoResize(480, 320);
    drawCountdown();
    if (isPaused) drawPausePanel();
    const CarControl* car = carControl();
    if ((car && !car->isAlife) || isLoose) drawTryAgainPanel();
}

void mainSceneScript::AutoResize(float screenWidth, float screenHeight) {
    // Without a screen service (bare test engines) the canvas is drawn 1:1. The
    // canvas lies below the screen's top inset (a banner over the game).
    const eng::Screen* screen = eng::Screen::of(engine());
    const eng::Rect area =
        screen ? screen->layoutArea() : eng::Rect(0, 0, screenWidth, screenHeight);
    eng::Gui::of(engine())->setMatrix(
        eng::Mat4::trs({0, area.y, 0}, eng::Quat::identity(),
                       {area.width / screenWidth, area.height / screenHeight, 1}));
}

void mainSceneScript::drawCountdown() {
    // Scaled seconds: a pause during the countdown holds it.
    const float t = engine().time().timeSinceLevelLoad();
    const char* label = countdownLabel(t);
    if (!label) return;
    eng::Gui::of(engine())->label(kCountdown, label, countDown);
    if (isGoTime(t))
        if (eng::VehicleController* v = vehicle()) v->canControl = true;
}

void mainSceneScript::drawPausePanel() {
    eng::Gui& gui = *eng::Gui::of(engine());
    engine().time().timeScale = 0;
    gui.box(kPanel, "");
    gui.label(kTitle, text(pauseText), winLosePause);
    if (gui.button(kResume, text(resumeText), buttons)) OnPauseClick();
    if (gui.button(kRestart, text(restartText), buttons)) {
        engine().time().timeScale = 1;
        isPaused = false;
        requestRewardedVideo();
        engine().loadScene(engine().sceneName());
    }
    if (gui.button(kGarage, text(garageText), buttons)) {
        engine().time().timeScale = 1;
        isPaused = false;
        requestRewardedVideo();
        engine().store().setInt("scene", 1);
        engine().loadScene("garage");
    }
}

void mainSceneScript::drawTryAgainPanel() {
    eng::Gui& gui = *eng::Gui::of(engine());
    gui.box(kPanel, "");
    gui.label(kTitle, text(tryAgainText), winLosePause);
    // A wreck ends the race whatever the clock says; otherwise the time ran out.
    const CarControl* car = carControl();
    GuiStyle reason = winLosePause;
    reason.fontSize = kReasonFontSize;
    gui.label(kReason, text(car && !car->isAlife ? wreckedText : timeUpText), reason);
    // The time scale is left alone: the reloaded scene's creation step sets it.
    if (gui.button(kRestart, text(restartText))) {
        requestRewardedVideo();
        engine().loadScene(engine().sceneName());
    }
    if (gui.button(kGarage, text(garageText))) {
        requestRewardedVideo();
        engine().store().setInt("scene", 1);
        engine().loadScene("garage");
    }
}

} // namespace offroad
