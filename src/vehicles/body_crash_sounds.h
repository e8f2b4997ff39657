#pragma once

#include "platform/core/engine.h"

#include <memory>
#include <vector>

namespace eng {
template <class C>
class Fields;
class AudioClip;
} // namespace eng

namespace offroad {

// Crash sounds of a moving body (a rival jeep): plays a random clip where it hits
// another rigid body (the player's jeep, another rival) faster than minSpeed. The
// ground, the static obstacles (they sound through their own shells) and the zones
// (triggers) never make it sound. Of two bodies that both carry one, only one plays.
class BodyCrashSounds : public eng::Component {
public:
    static void describe(eng::Fields<BodyCrashSounds>& f);

    std::vector<std::shared_ptr<eng::AudioClip>> sounds; // crash clips
    float minSpeed = 2.0f; // m/s of relative speed below which a touch is silent

    void onCollisionBegin(const eng::Collision& collision) override;
};

} // namespace offroad
