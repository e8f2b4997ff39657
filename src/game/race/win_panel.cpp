/*
 * Waits for the controller's win, then once rates and records the race and writes the results to
 * the panel. The public fields are filled before any text is set, and the texts, the stars and the
 * "Next" button are all drawn from them. OnNextClick later relies on the nextScene found at that
 * moment.
 */
#include "game/race/win_panel.h"

#include "game/flow/stored_settings.h"
#include "game/race/general_number.h"
#include "game/race/main_scene_script.h"
#include "game/race/race_clock.h"
#include "game/race/race_results.h"
#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/gui/ui_image.h"
#include "platform/gui/ui_text.h"

namespace offroad {

void WinPanel::describe(eng::Fields<WinPanel>& f) {
    using C = WinPanel;
    f.field("timeText", &C::timeText)
        .field("bestText", &C::bestText)
        .field("newBestText", &C::newBestText)
        .field("nextText", &C::nextText)
        .field("restartText", &C::restartText)
        .field("starOn", &C::starOn)
        .field("starOff", &C::starOff)
        .field("finishTime", &C::finishTime)
        .field("bestTime", &C::bestTime)
        .field("stars", &C::stars)
        .field("isNewBest", &C::isNewBest)
        .field("nextScene", &C::nextScene);
    f.operation("OnNextClick", &C::OnNextClick).operation("OnRestartClick", &C::OnRestartClick);
}

void WinPanel::onStart() {
    race_.reset(object().getComponent<mainSceneScript>());
    if (!race_) eng::Log::error("race: WinPanel has no mainSceneScript beside it");
    language_ = storedLanguage(engine());
}

// After the frame steps, so the panel is filled in the frame the controller wins.
void WinPanel::onLateFrame() {
    // shown_ makes this happen once per scene. A second pass would find this race's own time
    // already stored and turn isNewBest off again.
    if (shown_ || !race_ || !race_->isWin) return;
    shown_ = true;
    showResults();
}

// The finish time is the limit less the time left: 60 s with 12.34 s left gives 47.66. That
// rounded value is what gets stored and compared, while the stars are worked out from the
// unrounded time left.
void WinPanel::showResults() {
    const mainSceneScript& race = *race_;
    // The clock stopped at the time left as last shown before the finish.
    finishTime = roundToHundredths(race.timeToWin - race.gameTime);
    stars = starsFor(race.gameTime, race.timeToWin);
    const int location = locationNumber(engine().sceneName());
    const RaceRecord record = recordWin(engine().store(), location, finishTime, stars);
    bestTime = record.bestTime;
    isNewBest = record.newBest;
    nextScene = openNextScene();

    setText("WinMenu/FinishTimeText", text(timeText) + " " + generalNumber(finishTime));
    // Scenes that are not a numbered location keep no record, so their best time line is left
    // blank.
    setText("WinMenu/BestTimeText",
            location == 0 ? "" : text(bestText) + " " + generalNumber(bestTime));
    setText("WinMenu/NewBestText", isNewBest ? text(newBestText) : "");
    setText("WinMenu/RestartButton/RestartText", text(restartText));
    setText("WinMenu/NextButton/NextText", text(nextText));
    // The button may be inactive already, so the lookup includes inactive objects; with nowhere to
    // go it is hidden.
    if (eng::Object* next = engine().findIncludingInactive("WinMenu/NextButton"))
        next->setActive(!nextScene.empty());
    for (int i = 1; i <= 3; ++i) {
        eng::Object* star = engine().find("WinMenu/Stars/Star" + std::to_string(i));
        if (eng::UiImage* image = star ? star->getComponent<eng::UiImage>() : nullptr)
            image->setSprite(i <= stars ? starOn.texture : starOff.texture);
    }
}

// The controller's nextTrack serves twice: "track3" as a whole is the store key that must hold 1,
// and the rest, "3", is the scene name. An empty result means there is no next location, whether
// the key has another form, the number is outside 1 to 10, the build lacks the scene or it is
// still locked.
std::string WinPanel::openNextScene() const {
    const std::string& key = race_->nextTrack;
    const std::string prefix = "track";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (key.rfind(prefix, 0) != 0) return "";
    const std::string scene = key.substr(prefix.size());
    if (locationNumber(scene) == 0 || engine().buildIndexOf(scene) < 0) return "";
    return engine().store().getInt(key) == 1 ? scene : "";
}

void WinPanel::OnNextClick() {
    // nextScene is empty until the win has been shown, so an early click does nothing.
    if (nextScene.empty()) return;
    // As the garage's location buttons do: location 1 is index 0, N is N.
    const int n = locationNumber(nextScene);
    // The index is stored before the scene is loaded, so the new scene can already read it.
    engine().store().setInt("locationIndex", n == 1 ? 0 : n);
    engine().loadScene(nextScene);
}

void WinPanel::OnRestartClick() {
    engine().loadScene(engine().sceneName());
}

// A missing text is logged and skipped, so the rest of the panel is still filled.
void WinPanel::setText(const std::string& path, const std::string& value) {
    eng::Object* o = engine().find(path);
    eng::UiText* t = o ? o->getComponent<eng::UiText>() : nullptr;
    if (!t) {
        eng::Log::error("race: the win panel has no text '" + path + "'");
        return;
    }
    t->setText(value);
}

const std::string& WinPanel::text(const Texts& texts) const {
    return textIn(texts, language_);
}

} // namespace offroad
