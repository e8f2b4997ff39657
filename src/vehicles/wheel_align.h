#pragma once

#include "platform/core/engine.h"

namespace eng {
template <class C>
class Fields;
class WheelCollider;
} // namespace eng

namespace offroad {

// Puts a visible wheel model where its wheel collider is: on the ground one
// radius above the contact point (hanging a little below its resting place in
// the air), spun by the wheel's rotation and turned by its steering.
class wheelAlign : public eng::Component {
public:
    static void describe(eng::Fields<wheelAlign>& f);

    eng::Ref<eng::WheelCollider> wheelCol; // the collider whose motion the model shows
    float wheelOffset = 0.1f;              // m the model drops below rest in the air
    float rotation = 0;                    // spin angle, degrees in [0, 360)
    eng::Vec3 wheelStartPos;               // local position when created
    eng::Ref<eng::Object> car;             // the body whose up axis measures the suspension travel

    void onCreate() override;
    void onPhysicsStep() override;

    // The wheel step: height, spin and steering of the model.
    void wheelToCol();
};

} // namespace offroad
