#pragma once

#include "platform/core/engine.h"
#include "platform/gui/gui_style.h"
#include "platform/gui/gui_style_codec.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
class OrbitDragCamera;
class VehicleController;
} // namespace eng

namespace offroad {

class AdsScript;
class CarCameras;
class CarControl;

// The race scene controller of a location: creates the chosen jeep at the spawn
// point, runs the four-second countdown before the player may drive, runs the
// race clock between the start and finish zones, stores the next location on a
// win, draws the pause and try-again panels on the 480 x 320 GUI canvas, shows
// the HUD's win panel and answers the HUD's buttons. Missions find it on the
// object "mainSceneObject" and share its mission fields.
class mainSceneScript : public eng::Component {
public:
    static void describe(eng::Fields<mainSceneScript>& f);

    using Texts = std::vector<std::string>; // one text per language: English, Russian

    // ---- designer settings, found objects and state, in the order the scene lists them
    float timeToWin = 60;                           // time limit of the location, seconds
    std::string nextTrack;                          // store key a win sets to 1 ("track2")
    eng::Ref<eng::Object> currentVhicle;            // the player's jeep, created at start
    std::vector<eng::Ref<eng::Object>> playerResps; // spawn points; the jeep starts at the first
    eng::GuiStyle buttons;                          // the panels' buttons
    eng::GuiStyle winLosePause;                     // the panels' titles
    Texts pauseText, restartText, garageText, shareText, youWinText, tryAgainText;
    Texts resumeText;                    // the pause panel's button that goes on with the race
    Texts timeUpText, wreckedText;       // why the try-again panel is up: the clock, the jeep
    eng::GuiStyle countDown;             // the countdown label
    eng::Sprite wd4, wd4L;               // lever images: high range, low range
    eng::Ref<eng::Object> timeToWinText; // HUD text "TimeToWin": the clock
    bool isPaused = false;               // the pause panel is up
    bool isLow = false;                  // low range engaged by the lever
    float startTime = 0;                 // game clock when the race clock started, s; 0 not started
    float gameTime = 0;                  // time left rounded to hundredths, s; < 0 once over
    bool isLoose = false;                // lost on time
    bool isWin = false;                  // won
    bool isGameOver = false;             // won or lost: pause and camera buttons do nothing
    eng::Ref<eng::Object> camera;        // main camera with CarCameras and OrbitDragCamera
    eng::Ref<eng::Object> compas;        // HUD compass "compas", hidden until a mission starts
    int language = 0;                    // index into the text arrays
    int cameraIndex = 0;                 // camera choice: rig modes 0-5, 6 the orbit-drag camera
    bool isInProgress = false;           // a mission is running (set by missions)
    eng::Ref<eng::Object> compasTarget;  // what the compass points at (set by missions)
    std::vector<eng::Ref<eng::Object>> missions; // the scene's mission roots
    int playerMoney = 0;                         // money earned this visit (set by missions)
    eng::Ref<eng::Object> youWinMenu;            // HUD win panel "WinMenu"
    eng::Ref<eng::Object> shareBtn;              // HUD share button "shareBtn"

    // ---- moments
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onGui() override;

    // ---- every frame, from the frame step
    // Holds a wrecked jeep with the handbrake.
    void getCarAlife();

    // ---- operations bound to the HUD's buttons
    void OnPauseClick();
    void ChangeCamera();
    // The transfer-case lever: toggles low range.
    void LeaverShift();
    // Leaves the win panel for a free view around the jeep, with the share button.
    void OnShareClick();
    void OnGarageClick();

private:
    // The race clock: starts in the start zone, wins in the finish zone, loses at zero.
    void startFinish();
    // Turns the HUD compass towards compasTarget as seen from the jeep.
    void turnCompass();
    // Maps the screenWidth x screenHeight canvas onto the whole screen (stretched).
    void AutoResize(float screenWidth, float screenHeight);
    void drawCountdown();
    void drawPausePanel();
    void drawTryAgainPanel();
    // The time left as the clock shows it: never below zero.
    static float clockValue(float timeLeft) { return timeLeft < 0 ? 0.0f : timeLeft; }

    // The jeep's parts the controller talks to; null when the jeep lacks them.
    CarControl* carControl() const;
    eng::VehicleController* vehicle() const;
    CarCameras* carCameras() const;
    eng::OrbitDragCamera* orbitCamera() const;
    // Orbit-drag camera on and around the jeep, rig off.
    void useOrbitCamera();
    // Asks the advert service for a rewarded video before leaving the scene.
    void requestRewardedVideo();
    void setClockText(float seconds);
    const std::string& text(const Texts& texts) const;

    eng::Ref<AdsScript> ads; // the advert service on the persistent "AdsManager"
    bool warnedNoAds = false;
};

} // namespace offroad
