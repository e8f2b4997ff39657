#pragma once

#include "platform/core/engine.h"
#include "platform/physics/wheel_friction_curve.h"

#include <vector>

namespace eng {
template <class C>
class Fields;
class RigidBody;
class WheelCollider;
} // namespace eng

namespace offroad {

// An unpowered trailer on wheel colliders: its mass is its own plus its cargo's,
// it brakes together with the player's drive input while hitched, its tyres' grip
// follows its speed and sideways sliding every physics step, and its support leg
// goes up while hitched and down while not. Hitching (and isConnected) is the
// trailer hitch's business; the trailer only reads it.
class TrailerControl : public eng::Component {
public:
    static void describe(eng::Fields<TrailerControl>& f);

    bool isConnected = false;      // hitched to the player's jeep
    eng::Ref<eng::Object> support; // the support leg, moved along its local height
    float supportUpY = 0;          // local height of the raised leg, m
    float supportLength = 0;       // travel of the leg below supportUpY, m
    std::vector<eng::Ref<eng::WheelCollider>> wColAll; // every wheel; the first gives the speed
    float carSpeedKPH = 0;        // signed speed from the first wheel's spin, km/h
    float inputTorque = 0;        // brake demand: the player's "Vertical" input while hitched
    float maxBrake = 5000;        // N·m per wheel when the demand opposes the rolling
    float minBrake = 50;          // N·m per wheel otherwise
    eng::Ref<eng::Transform> COM; // its local position becomes the centre of mass
    float trailerMass = 8000;     // kg, empty
    float cargoMass = 0;          // kg of load
    float frictionForwardExtremumValue = 300;  // forward peak grip without sideways sliding
    float frictionForwardMinValue = 100;       // the least forward peak grip
    float frictionSidewaysExtremumValue = 300; // sideways peak grip at 15 km/h or more, straight
    float frictionSidewaysMinValue = 100;      // the least sideways peak grip

    void onStart() override;
    void onPhysicsStep() override;

    // Both curves to their starting shape (slips 1 and 2, values 300 and 150, stiffness 1).
    void SetupWheelFrictionCurve();
    // The speed estimate, then both curves from speed and sliding, given to every wheel.
    void CalculateStiffness();
    // The support leg one 0.01 step towards its end for the present state.
    void setSupport();

    const eng::WheelFrictionCurve& forwardCurve() const { return wfcF; }
    const eng::WheelFrictionCurve& sidewaysCurve() const { return wfcS; }

private:
    void brakeWheels();

    eng::Vec3 supportStartPos;    // the leg's local position as set every physics step
    eng::WheelFrictionCurve wfcF; // forward curve given to every wheel
    eng::WheelFrictionCurve wfcS; // sideways curve given to every wheel
    eng::RigidBody* body_ = nullptr;
};

// The grip step's curve values from the trailer's local velocity (m/s, x right,
// z forward), its speed estimate (km/h) and the brake demand; slips and stiffness
// of the curves are left as they are.
void trailerGrip(const TrailerControl& t, eng::Vec3 localVelocity, float speedKph, float input,
                 eng::WheelFrictionCurve& forward, eng::WheelFrictionCurve& sideways);

} // namespace offroad
