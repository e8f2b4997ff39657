#pragma once

#include "platform/core/engine.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

class mainSceneScript;

// Free ride has no race to win: instead of the clock counting down its hour (the
// race controller still writes it to "TimeToWin", hidden), the HUD shows how long
// the player has driven and the mission money earned in this visit, in the HUD's
// "FreeRidePanel", and the start-gate hint stays off. On the race objects of the
// free-ride scene only.
class FreeRideReadout : public eng::Component {
public:
    static void describe(eng::Fields<FreeRideReadout>& f);

    using Texts = std::vector<std::string>; // one text per language: English, Russian

    Texts drivenText, earnedText;

    // ---- state (scripts and tests read these)
    float drivenSeconds = 0; // scaled seconds since the player got control
    int earned = 0;          // money from missions this visit

    void onStart() override;
    void onLateFrame() override;

    // "m:ss" for a number of seconds (whole seconds, rounded down).
    static std::string minutesAndSeconds(float seconds);

private:
    void setText(const std::string& path, const std::string& text);

    eng::Ref<mainSceneScript> race_;
    int language_ = 0;
    int shownSecond_ = -1;
    int shownMoney_ = -1;
};

} // namespace offroad
