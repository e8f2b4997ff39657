#pragma once

#include "platform/core/engine.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
class UiText;
} // namespace eng

namespace offroad {

class mainSceneScript;

// One errand of a location, on the mission's root object: the player drives into
// its start zone (child "Start"), is offered the mission in a dialog, follows the
// compass to the end marker (child "End") and collects the reward there. The race
// controller on "mainSceneObject" holds what all missions share: the in-progress
// flag, the compass target, the list of mission roots and the money earned.
//
// A mission whose scene lacks what it needs (its "Start" or "End" child, the
// compass "compas", the controller) is left out with an error in the log.
class MissionScript : public eng::Component {
public:
    static void describe(eng::Fields<MissionScript>& f);

    using Texts = std::vector<std::string>; // one text per language: English, Russian

    eng::Ref<eng::Object> missionStart; // child "Start", the start zone
    eng::Ref<eng::Object> missionEnd;   // child "End", the end marker
    int missionReward = 0;              // money paid on completion
    eng::Ref<eng::Object> compas;       // the HUD compass, shown while a mission runs
    bool isStartTouch = false;          // the player is in the start zone and has not declined
    bool isEndTouch = false;            // the player is in the end marker
    bool isInProgress = false;          // accepted and not yet completed
    eng::Ref<eng::Object> startMissionDialog; // the offer dialog
    eng::Ref<eng::UiText> missionNameUIText;  // the offer dialog's name line
    Texts missionNameText;
    eng::Ref<eng::UiText> missionUIText; // the offer dialog's description
    Texts missionText;
    eng::Ref<eng::UiText> missionMoneyUIText; // the offer dialog's reward, "500$"
    eng::Ref<eng::Object> endMissionDialog;   // the completion dialog
    eng::Ref<eng::UiText> missionEndUIText;   // the completion dialog's text
    Texts missionEndText;
    int language = 0;                      // index into the text arrays
    eng::Ref<eng::Object> mainSceneObject; // carries the race controller
    // The completion dialog's line with the money the player will have once paid,
    // prefixed by the entry of missionTotalText ("Your money: 1500$"); optional.
    eng::Ref<eng::UiText> missionTotalUIText;
    Texts missionTotalText;

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

    // ---- bound to the dialogs' buttons
    void ButtonStartMissionYesClick();
    void ButtonStartMissionNoClick();
    void ButtonEndMissionClick();

private:
    mainSceneScript* race() const;
    // Entry `language` of a text array; the first entry when the array is shorter.
    const std::string& text(const Texts& texts) const;
    void showTotal();
    void leaveOut(const std::string& why);

    bool leftOut_ = false; // the scene lacks what this mission needs
};

// Money as the dialogs show it: 500 is "500$".
std::string moneyText(int amount);

} // namespace offroad
