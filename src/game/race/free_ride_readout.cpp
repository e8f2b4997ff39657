/*
 * Fills the free-ride HUD panel from the level clock and the race controller's playerMoney.
 * Start-up swaps the clock panel for the free-ride one and runs the first update; after that each
 * late frame recomputes both values and rewrites a text only when its whole second or amount has
 * changed.
 */
#include "game/race/free_ride_readout.h"

#include "game/flow/stored_settings.h"
#include "game/race/main_scene_script.h"
#include "game/race/race_hints.h"
#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/gui/ui_text.h"

#include <cmath>
#include <cstdio>

namespace offroad {

namespace {
constexpr float kControlFrom = 4; // scaled seconds after the load: the countdown's "GO!!!"
}

void FreeRideReadout::describe(eng::Fields<FreeRideReadout>& f) {
    using C = FreeRideReadout;
    f.field("drivenText", &C::drivenText)
        .field("earnedText", &C::earnedText)
        .field("drivenSeconds", &C::drivenSeconds)
        .field("earned", &C::earned);
}

void FreeRideReadout::onStart() {
    race_.reset(object().getComponent<mainSceneScript>());
    if (!race_) eng::Log::error("race: FreeRideReadout has no mainSceneScript beside it");
    language_ = storedLanguage(engine());
    if (eng::Object* clock = engine().findIncludingInactive("ClockPanel")) clock->setActive(false);
    if (eng::Object* panel = engine().findIncludingInactive("FreeRidePanel"))
        panel->setActive(true);
    // No clock waits for the start gate here.
    if (RaceHints* hints = object().getComponent<RaceHints>()) hints->startGateHint = false;
    // Fills the texts at once. The shown values start at -1, so even zero seconds and zero money
    // count as a change and get written.
    onLateFrame();
}

void FreeRideReadout::onLateFrame() {
    // Clamped so that the countdown reads as zero: 3 s after the load gives 0, not -1, and 69.5 s
    // gives 65.5, shown as "1:05".
    drivenSeconds = std::max(0.0f, engine().time().timeSinceLevelLoad() - kControlFrom);
    earned = race_ ? race_->playerMoney : 0;
    // Texts change only when what they show does.
    const int second = static_cast<int>(drivenSeconds);
    if (second != shownSecond_) {
        shownSecond_ = second;
        setText("FreeRidePanel/DrivenText",
                textIn(drivenText, language_) + " " + minutesAndSeconds(drivenSeconds));
    }
    if (earned != shownMoney_) {
        shownMoney_ = earned;
        setText("FreeRidePanel/EarnedText",
                textIn(earnedText, language_) + " " + std::to_string(earned));
    }
}

std::string FreeRideReadout::minutesAndSeconds(float seconds) {
    // Negative input counts as zero. Minutes do not roll over into hours: 125.9 gives "2:05" and
    // 3600 gives "60:00".
    const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

void FreeRideReadout::setText(const std::string& path, const std::string& value) {
    // Searched by path at each change; a missing panel or text component just skips the write.
    eng::Object* o = engine().findIncludingInactive(path);
    if (eng::UiText* t = o ? o->getComponent<eng::UiText>() : nullptr) t->setText(value);
}

} // namespace offroad
