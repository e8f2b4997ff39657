// The race scene controller: creation, the race clock and the HUD's operations.
// The panels drawn on the GUI canvas are in main_scene_gui.cpp.
#include "game/race/main_scene_script.h"

#include "ads/ads_script.h"
#include "game/flow/stored_settings.h"
#include "game/race/general_number.h"
#include "game/race/race_clock.h"
#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/data/object_builder.h"
#include "platform/gui/ui_image.h"
#include "platform/gui/ui_text.h"
#include "platform/packages/orbit/orbit_drag_camera.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "presentation/car_cameras.h"
#include "vehicles/car_control.h"
#include "vehicles/jeep_resources.h"

#include <cmath>

namespace offroad {

namespace {

constexpr int kOrbitCameraIndex = 6; // camera choice handled by the orbit-drag camera
constexpr float kLowRange = 2;       // low-range multiplier of the transfer case
constexpr float kHighRange = 1;

// Deactivates every active object of that name, however many the scene has.
void deactivateAll(eng::Engine& engine, const std::string& name) {
    // Ends because find returns active objects only: each one switched off drops out of the next
    // search.
    while (eng::Object* o = engine.find(name))
        o->setActive(false);
}

// An active scene object the HUD must have; reported when missing.
eng::Object* requiredObject(eng::Engine& engine, const std::string& name) {
    eng::Object* o = engine.find(name);
    if (!o) eng::Log::error("race: the scene has no active object '" + name + "'");
    return o;
}

} // namespace

void mainSceneScript::describe(eng::Fields<mainSceneScript>& f) {
    using C = mainSceneScript;
    f.field("timeToWin", &C::timeToWin)
        .field("nextTrack", &C::nextTrack)
        .field("currentVhicle", &C::currentVhicle)
        .field("playerResps", &C::playerResps)
        .field("buttons", &C::buttons)
        .field("winLosePause", &C::winLosePause)
        .field("pauseText", &C::pauseText)
        .field("restartText", &C::restartText)
        .field("garageText", &C::garageText)
        .field("shareText", &C::shareText)
        .field("youWinText", &C::youWinText)
        .field("tryAgainText", &C::tryAgainText)
        .field("resumeText", &C::resumeText)
        .field("timeUpText", &C::timeUpText)
        .field("wreckedText", &C::wreckedText)
        .field("countDown", &C::countDown)
        .field("wd4", &C::wd4)
        .field("wd4L", &C::wd4L)
        .field("timeToWinText", &C::timeToWinText)
        .field("isPaused", &C::isPaused)
        .field("isLow", &C::isLow)
        .field("startTime", &C::startTime)
        .field("gameTime", &C::gameTime)
        .field("isLoose", &C::isLoose)
        .field("isWin", &C::isWin)
        .field("isGameOver", &C::isGameOver)
        .field("camera", &C::camera)
        .field("compas", &C::compas)
        .field("language", &C::language)
        .field("cameraIndex", &C::cameraIndex)
        .field("isInProgress", &C::isInProgress)
        .field("compasTarget", &C::compasTarget)
        .field("missions", &C::missions)
        .field("playerMoney", &C::playerMoney)
        .field("youWinMenu", &C::youWinMenu)
        .field("shareBtn", &C::shareBtn);
    f.operation("getCarAlife", &C::getCarAlife)
        .operation("OnPauseClick", &C::OnPauseClick)
        .operation("ChangeCamera", &C::ChangeCamera)
        .operation("LeaverShift", &C::LeaverShift)
        .operation("OnShareClick", &C::OnShareClick)
        .operation("OnGarageClick", &C::OnGarageClick);
}

// ---------------------------------------------------------------- creation

// Runs before any start-up step of the scene, so the camera rig's start-up
// already finds the jeep in its target.
void mainSceneScript::onCreate() {
    eng::Engine& e = engine();
    eng::KeyValueStore& store = e.store();
    // Time may still stand at 0 from a pause in the previous scene, and the try-again panel
    // reloads without restoring it.
    e.time().timeScale = 1;

    timeToWinText.reset(requiredObject(e, "TimeToWin"));
    if (!store.hasKey("carIndex")) store.setInt("carIndex", 0);

    // The HUD objects are looked up while still active and hidden afterwards. Hiding one first
    // would make find miss it; the stored reference is what lets later steps show it again.
    youWinMenu.reset(requiredObject(e, "WinMenu"));
    if (youWinMenu) youWinMenu->setActive(false);
    shareBtn.reset(requiredObject(e, "shareBtn"));
    if (shareBtn) shareBtn->setActive(false);
    // Uses plain find, so a location without a compass loads with no error in the log; turnCompass
    // is then never called.
    compas.reset(e.find("compas"));
    if (compas) compas->setActive(false);

    // A carIndex naming no jeep (a damaged store) takes jeep 1, with a warning.
    const int carIndex = storedCarIndex(e);
    const eng::Prefab* jeep = eng::loadPrefab(jeepPrefabPath(carIndex));
    // Without a spawn point or a prefab currentVhicle stays empty. The scene still runs, because
    // carControl() and vehicle() then return null and their callers check for it.
    if (playerResps.empty() || !playerResps.front()) {
        eng::Log::error("race: mainSceneScript has no spawn point in playerResps");
    } else if (jeep) {
        const eng::Transform& spawn = playerResps.front()->transform();
        currentVhicle.reset(eng::instantiate(e, *jeep, spawn.position(), spawn.rotation()));
    }

    if (store.getInt("isParticles") == 0) {
        deactivateAll(e, "GrassParticles");
        deactivateAll(e, "SnowParticles");
    }

    // Both camera scripts get the jeep as target here, whichever of them is enabled, and the
    // camera starts at the jeep's position instead of where the scene placed it.
    if (camera && currentVhicle) {
        camera->transform().setPosition(currentVhicle->transform().position());
        if (CarCameras* rig = carCameras()) rig->target.reset(&currentVhicle->transform());
        if (eng::OrbitDragCamera* orbit = orbitCamera())
            orbit->target.reset(&currentVhicle->transform());
    }
    // The jeep stays locked until drawCountdown sets canControl at the "go" moment.
    if (eng::VehicleController* v = vehicle()) v->canControl = false;

    // Shows the full limit until the jeep has entered the start zone; startFinish does not touch
    // the text before that.
    setClockText(timeToWin);

    eng::Object* adsManager = e.find("AdsManager");
    // May stay empty; requestRewardedVideo handles that case.
    ads.reset(adsManager ? adsManager->getComponent<AdsScript>() : nullptr);
}

void mainSceneScript::onStart() {
    eng::KeyValueStore& store = engine().store();
    if (!store.hasKey("language")) store.setInt("language", 0);
    // A value other than 0 or 1 (a damaged store) shows the first language.
    language = storedLanguage(engine());
}

// ---------------------------------------------------------------- every frame

void mainSceneScript::onFrame() {
    // The wreck check and the race clock run every frame, pause or not; a pause holds the clock
    // only through the time scale.
    getCarAlife();
    startFinish();
    if (isInProgress && compas && compasTarget) turnCompass();
}

// The HUD needle points up for straight ahead of the jeep and turns in the screen's
// plane with the target's bearing from the jeep's heading (clockwise to the right).
void mainSceneScript::turnCompass() {
    // Without a jeep the compass object's own transform stands in as the viewpoint.
    const eng::Transform& viewer = currentVhicle ? currentVhicle->transform() : compas->transform();
    eng::Vec3 ahead = viewer.rotation() * eng::Vec3::forward();
    eng::Vec3 toTarget = compasTarget->transform().position() - viewer.position();
    // Both angles are measured from +z towards +x, so height plays no part. A jeep facing +z with
    // the target due +x gives 90 - 0 = 90 degrees, and the minus sign below turns the needle 90
    // degrees clockwise. The difference can pass 180 degrees, which is harmless because a rotation
    // repeats every full turn.
    const float bearing = std::atan2(toTarget.x, toTarget.z) - std::atan2(ahead.x, ahead.z);
    compas->transform().setRotation(
        eng::Quat::angleAxis(-bearing * eng::kRad2Deg, eng::Vec3::forward()));
}

void mainSceneScript::getCarAlife() {
    CarControl* car = carControl();
    // Repeated every frame for as long as the jeep is wrecked. It sets neither isGameOver nor
    // isLoose: onGui and FocusPause test isAlife themselves.
    if (!car || car->isAlife) return;
    if (eng::VehicleController* v = vehicle()) v->handbrakeInput = 1;
}

// Three steps in a fixed order: update the time left, test for a win, test for a loss. The last
// two read the gameTime that the first has just written, so a limit passed in this frame counts in
// this frame.
void mainSceneScript::startFinish() {
    CarControl* car = carControl();
    if (!car) return;
    if (car->isStart && !car->isFinish) {
        const float clock = engine().time().time;
        // Zero marks a clock that has not started, so the first frame after the start zone fixes
        // the origin. With timeToWin 60, a start at 12.5 and a clock of 20.25, the time left is 60
        // - 7.75 = 52.25.
        if (startTime == 0) startTime = clock;
        const float remaining = timeToWin - (clock - startTime);
        // The rounded value decides the race as well as the display: a remainder that rounds to
        // zero is not yet a loss, since that needs gameTime below zero.
        gameTime = roundToHundredths(remaining);
        // Past the limit the race is lost; the clock stays at zero meanwhile.
        setClockText(clockValue(gameTime));
    }
    // isGameOver lets this run once and keeps a lost race from being won by reaching the finish
    // afterwards. Entering the finish zone stops the clock step above, so gameTime holds the last
    // value from before it.
    if (car->isFinish && !isGameOver && gameTime >= 0) {
        isWin = true;
        isGameOver = true;
        if (eng::VehicleController* v = vehicle()) v->handbrakeInput = 1;
        // The next location's key is written at the moment of winning, so the win counts whichever
        // button the player presses afterwards.
        engine().store().setInt(nextTrack, 1);
        if (youWinMenu) youWinMenu->setActive(true);
        // Found by name only now: they are inside the panel, inactive until here.
        const std::pair<const char*, const Texts*> captions[] = {
            {"GarageText", &garageText}, {"ShareText", &shareText}, {"YouWinText", &youWinText}};
        for (const auto& [name, texts] : captions) {
            eng::Object* o = requiredObject(engine(), name);
            if (eng::UiText* t = o ? o->getComponent<eng::UiText>() : nullptr)
                t->setText(text(*texts));
        }
    }
    // Has no isGameOver guard, so the handbrake is applied again each frame after a loss. While
    // isFinish stays set a win cannot turn into a loss, because gameTime keeps its non-negative
    // value.
    if (gameTime < 0) {
        isLoose = true;
        isGameOver = true;
        if (eng::VehicleController* v = vehicle()) v->handbrakeInput = 1;
    }
}

// ---------------------------------------------------------------- operations

void mainSceneScript::OnPauseClick() {
    // Only flips the flag when pausing; drawPausePanel then sets the time scale to 0. A caller
    // that wants time stopped at once, as FocusPause does, must set the scale after this call,
    // because a scale of 0 on entry is turned back to 1.
    if (isGameOver) return;
    isPaused = !isPaused;
    // Pausing takes effect at the next GUI step; resuming at once.
    if (engine().time().timeScale == 0) engine().time().timeScale = 1;
}

void mainSceneScript::ChangeCamera() {
    if (isGameOver) return;
    CarCameras* rig = carCameras();
    ++cameraIndex;
    // The wrap is tested before the orbit choice, so Cameras needs at least seven entries for
    // index 6 to be reached. With seven, a press at 5 gives 6, the orbit camera, and the next
    // gives 7, which wraps to 0.
    if (rig && cameraIndex == static_cast<int>(rig->Cameras.size())) cameraIndex = 0;
    if (cameraIndex == kOrbitCameraIndex) {
        useOrbitCamera();
        return;
    }
    // Undoes useOrbitCamera: the rig comes back on and the orbit script goes off, so that the two
    // do not both steer the same camera.
    if (rig) rig->setEnabled(true);
    if (eng::OrbitDragCamera* orbit = orbitCamera()) orbit->setEnabled(false);
    if (rig) rig->SetCamera(cameraIndex);
}

void mainSceneScript::LeaverShift() {
    eng::Object* lever = engine().find("buttonLeaver");
    eng::UiImage* image = lever ? lever->getComponent<eng::UiImage>() : nullptr;
    // A missing image costs only the picture; the range below still switches.
    if (!image) eng::Log::error("race: the scene has no lever image 'buttonLeaver'");
    eng::VehicleController* v = vehicle();
    if (!isLow) {
        if (image) image->setSprite(wd4L.texture);
        if (v) v->lowRangeMultiplier = kLowRange;
        isLow = true;
    } else {
        if (image) image->setSprite(wd4.texture);
        if (v) v->lowRangeMultiplier = kHighRange;
        isLow = false;
    }
}

// Leaves cameraIndex as it was. That does not matter after a win, since ChangeCamera ignores
// presses once isGameOver is set.
void mainSceneScript::OnShareClick() {
    if (youWinMenu) youWinMenu->setActive(false);
    if (shareBtn) shareBtn->setActive(true);
    useOrbitCamera();
}

void mainSceneScript::OnGarageClick() {
    // The same store entry and scene as the panels' garage buttons, but without asking for a
    // rewarded video.
    engine().store().setInt("scene", 1);
    engine().loadScene("garage");
}

// ---------------------------------------------------------------- helpers

CarControl* mainSceneScript::carControl() const {
    // This and the next three helpers look the component up on each call, so they follow a change
    // of currentVhicle or camera; callers must check for null.
    return currentVhicle ? currentVhicle->getComponent<CarControl>() : nullptr;
}

eng::VehicleController* mainSceneScript::vehicle() const {
    return currentVhicle ? currentVhicle->getComponent<eng::VehicleController>() : nullptr;
}

CarCameras* mainSceneScript::carCameras() const {
    return camera ? camera->getComponent<CarCameras>() : nullptr;
}

eng::OrbitDragCamera* mainSceneScript::orbitCamera() const {
    return camera ? camera->getComponent<eng::OrbitDragCamera>() : nullptr;
}

void mainSceneScript::useOrbitCamera() {
    // The rig goes off even when the camera has no orbit script; the view is then driven by
    // neither.
    if (CarCameras* rig = carCameras()) rig->setEnabled(false);
    if (eng::OrbitDragCamera* orbit = orbitCamera()) {
        orbit->setEnabled(true);
        orbit->target.reset(currentVhicle ? &currentVhicle->transform() : nullptr);
    }
}

void mainSceneScript::requestRewardedVideo() {
    if (ads) {
        // Callers load the next scene straight after this returns; they do not wait for a result.
        ads->ShowRewardedVideo(0);
        return;
    }
    // A location started on its own (no main menu before it) has no advert service.
    if (!warnedNoAds)
        eng::Log::warning("race: no AdsScript on 'AdsManager'; leaving without an advert");
    warnedNoAds = true;
}

// Takes the value already clamped by the caller; 60 is shown as "60" and 52.25 as "52.25", with no
// padding zeros.
void mainSceneScript::setClockText(float seconds) {
    eng::UiText* t = timeToWinText ? timeToWinText->getComponent<eng::UiText>() : nullptr;
    if (t) t->setText(generalNumber(seconds));
}

const std::string& mainSceneScript::text(const Texts& texts) const {
    return textIn(texts, language);
}

} // namespace offroad
