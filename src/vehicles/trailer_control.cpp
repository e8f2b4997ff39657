/*
 * Drives a trailer's tyres, brakes and support leg. Each physics step reads the driver's demand
 * while connected, works out speed and grip, moves the leg and then brakes. The brakes come after
 * CalculateStiffness because they compare the demand with the carSpeedKPH it has just written. The
 * curves wfcF and wfcS are shared state: SetupWheelFrictionCurve fills them whole at the start,
 * and trailerGrip later changes only their extremum and asymptote values, so the setup must run
 * before the first step.
 */
#include "vehicles/trailer_control.h"

#include "platform/data/fields.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/screen.h"

#include <algorithm>
#include <cmath>

namespace offroad {

namespace {

float clampTo(float x, float lo, float hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}

} // namespace

void TrailerControl::describe(eng::Fields<TrailerControl>& f) {
    using C = TrailerControl;
    f.field("isConnected", &C::isConnected)
        .field("support", &C::support)
        .field("supportUpY", &C::supportUpY)
        .field("supportLength", &C::supportLength)
        .field("wColAll", &C::wColAll)
        .field("carSpeedKPH", &C::carSpeedKPH)
        .field("inputTorque", &C::inputTorque)
        .field("maxBrake", &C::maxBrake)
        .field("minBrake", &C::minBrake)
        .field("COM", &C::COM)
        .field("trailerMass", &C::trailerMass)
        .field("cargoMass", &C::cargoMass)
        .field("frictionForwardExtremumValue", &C::frictionForwardExtremumValue)
        .field("frictionForwardMinValue", &C::frictionForwardMinValue)
        .field("frictionSidewaysExtremumValue", &C::frictionSidewaysExtremumValue)
        .field("frictionSidewaysMinValue", &C::frictionSidewaysMinValue);
    f.operation("SetupWheelFrictionCurve", &C::SetupWheelFrictionCurve)
        .operation("CalculateStiffness", &C::CalculateStiffness)
        .operation("setSupport", &C::setSupport);
}

void TrailerControl::onStart() {
    body_ = object().getComponent<eng::RigidBody>();
    if (body_) {
        // COM's local position is used as the body's centre of mass, so COM should sit directly
        // under this object.
        if (COM) body_->setCenterOfMass(COM->localPosition());
        // The masses are added once, at the start; changing cargoMass later does not reach the
        // body from here.
        body_->mass = cargoMass + trailerMass;
    }
    if (eng::Screen* screen = eng::Screen::of(engine())) screen->sleepTimeout = 0;
    SetupWheelFrictionCurve();
    // In spite of its name this is the leg's running position: setSupport changes it and writes it
    // back each step.
    if (support) supportStartPos = support->transform().localPosition();
}

void TrailerControl::onPhysicsStep() {
    if (isConnected) {
        const eng::Input* input = eng::Input::of(engine());
        inputTorque = input ? input->axis("Vertical") : 0.0f;
    }
    CalculateStiffness();
    setSupport();
    brakeWheels();
}

// Full brakes whenever the demand opposes the rolling, a light drag otherwise.
void TrailerControl::brakeWheels() {
    for (auto& ref : wColAll) {
        eng::WheelCollider* w = ref.get();
        if (!w) continue;
        // Rolling forward at 20 km/h with a demand of -0.5 gives maxBrake; standing still or
        // already rolling back, the same demand gives minBrake.
        if (inputTorque < 0) w->brakeTorque = carSpeedKPH > 0 ? maxBrake : minBrake;
        if (inputTorque > 0) w->brakeTorque = carSpeedKPH < 0 ? maxBrake : minBrake;
        if (inputTorque == 0) w->brakeTorque = minBrake;
    }
}

void TrailerControl::SetupWheelFrictionCurve() {
    for (eng::WheelFrictionCurve* c : {&wfcF, &wfcS}) {
        *c = eng::WheelFrictionCurve{0, 0, 0, 0, 0};
        c->extremumSlip = 1;
        c->extremumValue = 300;
        c->asymptoteSlip = 2;
        c->asymptoteValue = 150;
        c->stiffness = 1;
    }
}

// The first wheel's speed stands for the whole trailer, and all wheels get the same two curves. A
// radius of 0.4 m at 100 rpm gives 0.4 * 2 * 3.14 * 100 * 60 / 1000, about 15.1 km/h. With no body
// or first wheel, the speed and friction stay as they were.
void TrailerControl::CalculateStiffness() {
    eng::WheelCollider* first = wColAll.empty() ? nullptr : wColAll.front().get();
    if (!body_ || !first) return;
    // In the trailer's own axes x is the sideways slide and z the motion along it, which
    // trailerGrip relies on.
    eng::Vec3 v = transform().inverseTransformDirection(body_->velocity());
    // km/h from the first wheel's spin; 3.14 stands for pi.
    carSpeedKPH = first->rpm() * first->radius * 2 * 3.14f * 60 / 1000;
    trailerGrip(*this, v, carSpeedKPH, inputTorque, wfcF, wfcS);
    for (auto& ref : wColAll) {
        if (eng::WheelCollider* w = ref.get()) {
            w->forwardFriction = wfcF;
            w->sidewaysFriction = wfcS;
        }
    }
}

void TrailerControl::setSupport() {
    if (!support) return;
    float y = support->transform().localPosition().y;
    if (isConnected) {
        if (y < supportUpY) supportStartPos.y += 0.01f;
    } else {
        if (y > supportUpY - supportLength) supportStartPos.y -= 0.01f;
    }
    support->transform().setLocalPosition(supportStartPos);
}

void trailerGrip(const TrailerControl& t, eng::Vec3 v, float kph, float input,
                 eng::WheelFrictionCurve& forward, eng::WheelFrictionCurve& sideways) {
    const float sx = v.x * v.x, sz = v.z * v.z;
    const float speed = std::fabs(kph);

    // Sideways: a slow, straight trailer holds hard, the harder the slower; faster or
    // sliding, the grip falls with the square of the sideways speed.
    const float se = t.frictionSidewaysExtremumValue;
    // The sideways speed is squared, so 2 here means about 1.4 m/s.
    if (speed < 15 && sx < 2) {
        // At 10 km/h this gives 250 and 125 below, at 5 km/h 500 and 250. The test for 0 avoids a
        // division by zero at a standstill.
        sideways.extremumValue = kph != 0 ? 2500 / speed : 2500;
        sideways.asymptoteValue = kph != 0 ? 1250 / speed : 1250;
    } else {
        // With an extremum of 300, sliding sideways at 10 m/s leaves 300 - 100 = 200, and half
        // that for the asymptote; from about 17.3 m/s both reach 0.
        sideways.extremumValue = clampTo(se - sx, 0, se);
        sideways.asymptoteValue = clampTo(se / 2 - sx / 2, 0, se / 2);
    }

    // Forward: a standing trailer with no demand holds hard; otherwise its grip falls
    // with its sideways sliding.
    const float fe = t.frictionForwardExtremumValue;
    // Also a squared speed: under 1 m/s along the trailer, in either direction.
    if (sz < 1 && input == 0) {
        forward.extremumValue = 2500;
        forward.asymptoteValue = 1250;
    } else {
        forward.extremumValue = clampTo(fe - sx, 0, fe);
        forward.asymptoteValue = clampTo(fe / 2 - sx / 2, 0, fe / 2);
    }

    const float fm = t.frictionForwardMinValue, sm = t.frictionSidewaysMinValue;
    // The minimums come last so that they hold whichever branch ran: with a forward minimum of 50,
    // a grip clamped to 0 becomes 50 and its asymptote 25.
    if (forward.extremumValue < fm) forward.extremumValue = fm;
    if (forward.asymptoteValue < fm / 2) forward.asymptoteValue = fm / 2;
    if (sideways.extremumValue < sm) sideways.extremumValue = sm;
    if (sideways.asymptoteValue < sm / 2) sideways.asymptoteValue = sm / 2;
}

} // namespace offroad
