/*
 * Takes one mission from its offer to its payment. The touch flags decide on each physics step
 * which dialog is open, and the button operations clear them and move the mission on. The race
 * controller holds what the missions share: its isInProgress flag blocks other offers, and its
 * mission list is used to hide the others during a run and bring them back afterwards. onCreate
 * looks up the scene's objects, and onStart checks them and takes the mission out of play if one
 * is missing.
 */
#include "game/missions/mission_script.h"

#include "game/race/main_scene_script.h"
#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/gui/ui_text.h"

namespace offroad {

namespace {

// Does nothing for an unset reference, so dialogs missing from the scene data and empty entries in
// the mission list need no test by the caller.
void setActive(const eng::Ref<eng::Object>& o, bool active) {
    if (o) o->setActive(active);
}

void setText(const eng::Ref<eng::UiText>& t, const std::string& s) {
    if (t) t->setText(s);
}

} // namespace

std::string moneyText(int amount) {
    return std::to_string(amount) + "$";
}

void MissionScript::describe(eng::Fields<MissionScript>& f) {
    using C = MissionScript;
    f.field("missionStart", &C::missionStart)
        .field("missionEnd", &C::missionEnd)
        .field("missionReward", &C::missionReward)
        .field("compas", &C::compas)
        .field("isStartTouch", &C::isStartTouch)
        .field("isEndTouch", &C::isEndTouch)
        .field("isInProgress", &C::isInProgress)
        .field("startMissionDialog", &C::startMissionDialog)
        .field("missionNameUIText", &C::missionNameUIText)
        .field("missionNameText", &C::missionNameText)
        .field("missionUIText", &C::missionUIText)
        .field("missionText", &C::missionText)
        .field("missionMoneyUIText", &C::missionMoneyUIText)
        .field("endMissionDialog", &C::endMissionDialog)
        .field("missionEndUIText", &C::missionEndUIText)
        .field("missionEndText", &C::missionEndText)
        .field("language", &C::language)
        .field("mainSceneObject", &C::mainSceneObject)
        .field("missionTotalUIText", &C::missionTotalUIText)
        .field("missionTotalText", &C::missionTotalText);
    f.operation("ButtonStartMissionYesClick", &C::ButtonStartMissionYesClick)
        .operation("ButtonStartMissionNoClick", &C::ButtonStartMissionNoClick)
        .operation("ButtonEndMissionClick", &C::ButtonEndMissionClick);
}

// ---------------------------------------------------------------- creation

// The race controller hides the compass in its own creation step, which may run
// first: the look-up takes hidden objects too.
void MissionScript::onCreate() {
    compas.reset(engine().findIncludingInactive("compas"));
    mainSceneObject.reset(engine().findIncludingInactive("mainSceneObject"));
}

void MissionScript::onStart() {
    // The children found by name replace whatever the scene data put in these two fields, with
    // null if there is no such child.
    eng::Transform* start = transform().find("Start");
    eng::Transform* end = transform().find("End");
    missionStart.reset(start ? &start->object() : nullptr);
    missionEnd.reset(end ? &end->object() : nullptr);
    // These checks must come before the lines below, which use the references without testing
    // them. The buttons rely on them too, by way of leftOut_.
    if (!missionStart) return leaveOut("it has no child \"Start\"");
    if (!missionEnd) return leaveOut("it has no child \"End\"");
    if (!compas) return leaveOut("the scene has no compass \"compas\"");
    if (!race()) return leaveOut("the scene has no mainSceneScript on \"mainSceneObject\"");

    // The compass and the end zone stay hidden until the player accepts the mission.
    if (compas->activeSelf()) compas->setActive(false);
    missionEnd->setActive(false);

    eng::KeyValueStore& store = engine().store();
    // The first run stores the default, so the key exists from then on.
    if (!store.hasKey("language")) store.setInt("language", 0);
    language = store.getInt("language");
    // These texts are filled in once, in the language read just above; a language stored later
    // does not change them by itself.
    setText(missionNameUIText, text(missionNameText));
    setText(missionUIText, text(missionText));
    setText(missionMoneyUIText, moneyText(missionReward));
    setText(missionEndUIText, text(missionEndText));
}

// ---------------------------------------------------------------- every physics step

void MissionScript::onPhysicsStep() {
    if (leftOut_) return;
    mainSceneScript* r = race();
    // An offer needs both the touch and a controller with no mission under way, so driving through
    // a start zone during a run opens nothing.
    const bool offer = isStartTouch && r && !r->isInProgress;
    // Comparing with the current state calls setActive just on a change. The dialog also closes by
    // itself on the next step after the flag is cleared.
    if (startMissionDialog && startMissionDialog->activeSelf() != offer)
        startMissionDialog->setActive(offer);
    if (endMissionDialog && endMissionDialog->activeSelf() != isEndTouch) {
        // The total is worked out once, right before the dialog appears, rather than on each step
        // while it is open.
        if (isEndTouch) showTotal();
        endMissionDialog->setActive(isEndTouch);
    }
}

// ---------------------------------------------------------------- the dialogs' buttons

void MissionScript::ButtonStartMissionYesClick() {
    mainSceneScript* r = race();
    if (leftOut_ || !r) return;
    // The two zones swap places, and the touch flag is cleared so that the next physics step
    // closes the offer.
    missionStart->setActive(false);
    missionEnd->setActive(true);
    isStartTouch = false;
    isInProgress = true;
    // The controller's flag is what the other missions test, while the one above belongs to this
    // mission.
    r->isInProgress = true;
    compas->setActive(true);
    r->compasTarget = missionEnd;
    // This mission's own object is skipped, because its End zone is a child of it and has to stay
    // reachable.
    for (const eng::Ref<eng::Object>& m : r->missions)
        if (m && m.get() != &object()) m->setActive(false);
}

void MissionScript::ButtonStartMissionNoClick() {
    // Clearing the flag is enough: the next physics step closes the dialog, and the mission can be
    // offered again once the flag is set again.
    isStartTouch = false;
}

void MissionScript::ButtonEndMissionClick() {
    mainSceneScript* r = race();
    if (leftOut_ || !r) return;
    // Undoes the start step by step: dialog flag, compass, both progress flags and the swapped
    // zones.
    isEndTouch = false;
    compas->setActive(false);
    isInProgress = false;
    r->isInProgress = false;
    missionEnd->setActive(false);
    missionStart->setActive(true);
    // The reward goes to two places, the controller's running amount and the stored one. Both must
    // be raised together, or the amount in play and the saved one drift apart.
    r->playerMoney += missionReward;
    eng::KeyValueStore& store = engine().store();
    store.setInt("playerMoney", store.getInt("playerMoney") + missionReward);
    // Switches on every mission in the list, including this one, which is active already.
    for (const eng::Ref<eng::Object>& m : r->missions)
        setActive(m, true);
}

// ---------------------------------------------------------------- helpers

mainSceneScript* MissionScript::race() const {
    // Looked up afresh on each call; null when the object is unset or lacks the component, which
    // is why callers test the result.
    return mainSceneObject ? mainSceneObject->getComponent<mainSceneScript>() : nullptr;
}

// Returns a reference, so the empty fallback has to be static to outlive the call. A language
// without a text of its own falls back to the first: index 3 with two texts gives the text at 0.
const std::string& MissionScript::text(const Texts& texts) const {
    static const std::string none;
    if (texts.empty()) return none;
    if (language >= 0 && static_cast<size_t>(language) < texts.size())
        return texts[static_cast<size_t>(language)];
    return texts.front();
}

void MissionScript::showTotal() {
    // The reward is added here because it is paid only when the end button is pressed. With 300
    // stored and a reward of 250 the dialog shows 550$, and the button then stores 550.
    const int total = engine().store().getInt("playerMoney") + missionReward;
    setText(missionTotalUIText, text(missionTotalText) + moneyText(total));
}

// Nothing of this mission shows or answers; the rest of the scene goes on.
void MissionScript::leaveOut(const std::string& why) {
    eng::Log::error("mission \"" + object().name() + "\" is left out: " + why);
    // The flag is kept besides disabling the component, since the button operations test it before
    // they touch the references that may be missing.
    leftOut_ = true;
    // May still be unset here, as onStart can give up before it has found the end zone; the helper
    // allows for that.
    setActive(missionEnd, false);
    setActive(startMissionDialog, false);
    setActive(endMissionDialog, false);
    setEnabled(false);
}

} // namespace offroad
