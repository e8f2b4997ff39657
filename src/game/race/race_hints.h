#pragma once

#include "platform/core/engine.h"
#include "platform/math/vec3.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

class mainSceneScript;

// Guidance for a player who does not know the way, beside the race controller:
// - once the countdown is over and the jeep is startGateDistance metres past the
//   start gate without having entered it, "Drive through the start gate" shows
//   until it does;
// - after mudCrawlSeconds of crawling through mud in high range with the throttle
//   open, a hint points at the transfer-case lever ("Low range helps in mud");
// - more than offTrackDistance metres from the location's track, an arrow at the
//   top of the view points back to the nearest track point.
// The hints are the HUD objects "StartGateHint", "LowRangeHint" and "TrackArrow";
// none shows once the race is over.
class RaceHints : public eng::Component {
public:
    static void describe(eng::Fields<RaceHints>& f);

    using Texts = std::vector<std::string>; // one text per language: English, Russian

    Texts startGateText, lowRangeText;
    bool startGateHint = true;     // off where no clock waits for the gate (free ride)
    float startGateDistance = 30;  // metres past the start gate
    float mudCrawlSeconds = 2;     // scaled seconds of crawling in mud before the hint
    float crawlSpeed = 6;          // km/h: slower than this is crawling
    float lowRangeHintSeconds = 3; // the lever hint stays at least this long
    float offTrackDistance = 40;   // metres from the nearest track point

    // ---- state (scripts and tests read these)
    bool showsStartGate = false;
    bool showsLowRange = false;
    bool showsTrackArrow = false;
    float trackDistance = 0; // metres from the jeep to the nearest track point; 0 without a track

    void onStart() override;
    void onLateFrame() override;

private:
    void updateStartGate(bool over);
    void updateLowRange(bool over);
    void updateTrackArrow(bool over);
    bool inMud(eng::Vec3 position) const;
    void show(const std::string& name, bool visible);
    eng::Object* hud(const std::string& name); // found once, not every frame

    eng::Ref<mainSceneScript> race_;
    eng::Ref<eng::Object> gate_;    // the start zone
    eng::Vec3 pastGate_;            // horizontal unit vector: the way on through the gate
    std::vector<eng::Vec3> track_;  // centre-line points of every track of the location
    float crawlingFor_ = 0;         // seconds
    float lowRangeShownUntil_ = -1; // scaled game time
    std::vector<std::pair<std::string, eng::Ref<eng::Object>>> hud_;
};

} // namespace offroad
