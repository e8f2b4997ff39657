#pragma once

#include "platform/core/engine.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// The player jeep's damage and race flags: hard knocks cost hit points, the jeep
// smokes and then burns, and passing the start and finish zones is noted for
// the race controller.
class CarControl : public eng::Component {
public:
    static void describe(eng::Fields<CarControl>& f);

    static constexpr float kSmokeBelow = 200; // hit points below which the jeep smokes
    static constexpr float kWreckBelow = 0;   // hit points below which it is wrecked

    float hitPoints = 1000;      // damage budget left; held at -1 once wrecked
    bool isAlife = true;         // false once hitPoints fell below 0
    eng::Ref<eng::Object> fire;  // shown once wrecked
    eng::Ref<eng::Object> smoke; // shown below 200 hit points
    eng::Vec3 contPointCoord;    // last contact of the last hard knock, jeep's local frame, m
    eng::Vec3 point;             // the same point in world coordinates
    bool isStart = false;        // has entered a zone tagged "Start"
    bool isFinish = false;       // has entered a zone tagged "Finish"

    void onFrame() override;
    void onTriggerBegin(eng::Collider& other) override;
    void onCollisionBegin(const eng::Collision& collision) override;

    // The damage check, every frame.
    void ifAlife();
};

} // namespace offroad
