#include "platform/packages/vehicle/vehicle_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/data/fields.h"
#include "platform/input/input.h"
#include "platform/packages/vehicle/touch_drive_buttons.h"
#include "platform/packages/vehicle/vehicle_settings_codec.h"
#include "platform/physics/ground_surface.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

#include <cmath>

namespace eng {

namespace {

const std::string kHorizontal = "Horizontal";
const std::string kVertical = "Vertical";

constexpr float kRadPerSecToRpm = 60.0f / (2.0f * kPi);
constexpr float kStandstill = 0.6f;      // m/s under which Down reverses and Up leaves reverse
constexpr float kPedalDeadZone = 0.05f;  // of the Vertical axis
constexpr float kFreeSpinMargin = 4.0f;  // rad/s a wheel in the air may outrun the grounded ones
constexpr float kRpmSmoothing = 0.08f;   // seconds, time constant of the shown rpm
constexpr float kSoundSmoothing = 0.15f; // seconds, time constant of the sound's throttle
constexpr float kAirDensity = 1.225f;    // kg/m³
constexpr float kTiltDeadZone = 0.03f;   // g
constexpr float kSchemeRecheck = 1.0f;   // seconds between looks at the stored control scheme
constexpr float kRecordedRpm = 1500;     // the engine loop is recorded at this rpm
constexpr float kAccelSmoothing = 0.2f;  // seconds, time constant of the measured acceleration
constexpr float kUpShiftReserve = 0.4f;  // m/s² the next gear must still gain for an up-shift
constexpr float kAirLevelling = 0.8f;    // levelling pull in the air per unit of airStabilizer, 1/s
constexpr float kTractionMargin =
    0.95f; // share of a tyre's best grip traction control lets through

float smoothingFactor(float dt, float timeConstant) {
    return 1.0f - std::exp(-dt / timeConstant);
}

} // namespace

void VehicleController::describe(Fields<VehicleController>& f) {
    using C = VehicleController;
    f.field("canControl", &C::canControl)
        .field("handbrakeInput", &C::handbrakeInput)
        .field("lowRangeMultiplier", &C::lowRangeMultiplier)
        .field("engineSettings", &C::engineSettings)
        .field("gearboxSettings", &C::gearboxSettings)
        .field("frontTorqueShare", &C::frontTorqueShare)
        .field("maxBrakeTorque", &C::maxBrakeTorque)
        .field("frontBrakeShare", &C::frontBrakeShare)
        .field("handbrakeTorque", &C::handbrakeTorque)
        .field("maxSteerAngle", &C::maxSteerAngle)
        .field("highSpeedSteerAngle", &C::highSpeedSteerAngle)
        .field("steerFadeSpeed", &C::steerFadeSpeed)
        .field("steerSpeed", &C::steerSpeed)
        .field("tractionControl", &C::tractionControl)
        .field("antiRoll", &C::antiRoll)
        .field("airStabilizer", &C::airStabilizer)
        .field("dragArea", &C::dragArea)
        .field("resetLift", &C::resetLift)
        .field("tiltFullLock", &C::tiltFullLock)
        .field("idleVolume", &C::idleVolume);
    f.operation("ResetOnWheels", &C::ResetOnWheels);
}

// ---------------------------------------------------------------- start

void VehicleController::onStart() {
    body_ = object().getComponent<RigidBody>();
    sound_ = object().getComponent<AudioSource>();
    box_.reset(1);
    rpm_ = engineSettings.idleRpm;
    findWheels();
}

void VehicleController::findWheels() {
    wheels_.clear();
    std::vector<WheelCollider*> found;
    object().getComponentsInChildren(found, true);
    Vec3 com = body_ ? body_->centerOfMass() : Vec3{};
    float frontZ = 0, rearZ = 0, frontTrack = 0, rearTrack = 0;
    frontCount_ = rearCount_ = 0;
    for (WheelCollider* c : found) {
        Vec3 local = transform().inverseTransformPoint(c->transform().transformPoint(c->center));
        Wheel w;
        w.collider = c;
        w.front = local.z > com.z;
        w.left = local.x < 0;
        Transform& t = c->transform();
        w.model = t.childCount() > 0 ? t.child(0) : nullptr;
        (w.front ? frontZ : rearZ) += local.z;
        (w.front ? frontTrack : rearTrack) += std::fabs(local.x) * 2;
        ++(w.front ? frontCount_ : rearCount_);
        wheels_.push_back(w);
    }
    meanRadius_ = 0;
    for (const Wheel& w : wheels_)
        meanRadius_ += std::max(w.collider->radius, 0.01f) / static_cast<float>(wheels_.size());
    if (frontCount_ > 0 && rearCount_ > 0)
        wheelbase_ = std::max(0.5f, frontZ / frontCount_ - rearZ / rearCount_);
    if (frontCount_ > 0) track_ = std::max(0.5f, frontTrack / frontCount_);
}

// ---------------------------------------------------------------- physics step

void VehicleController::onPhysicsStep() {
    if (wheels_.empty()) return;
    float dt = time().fixedDeltaTime;
    float speed = body_ ? body_->velocity().dot(transform().forward()) : 0.0f;
    forwardAccel_ +=
        ((speed - forwardSpeed_) / dt - forwardAccel_) * smoothingFactor(dt, kAccelSmoothing);
    forwardSpeed_ = speed;
    readDriver(dt);
    applyPedals();
    easeSlippingWheels(dt);
    driveWheels(dt);
    steerWheels(dt);
    holdAxlesLevel();
    steadyInTheAir();
    applyAirDrag();
}

float VehicleController::tiltSteer(Vec3 a, DisplayOrientation orientation) {
    // Minus the lean along the picture's right edge: the left edge dipping leans
    // the measured "up" towards the right edge, and steers left.
    switch (orientation) {
    case DisplayOrientation::Portrait:
        return -a.x; // picture right = device +x
    case DisplayOrientation::PortraitFlipped:
        return a.x; // -x
    case DisplayOrientation::LandscapeFlipped:
        return -a.y; // +y
    case DisplayOrientation::Landscape:
    case DisplayOrientation::Unknown:
        break;
    }
    return a.y; // picture right = device -y
}

void VehicleController::readDriver(float dt) {
    (void)dt;
    if (!canControl) {
        // The jeep coasts: no throttle, no foot brake, the wheel returns to centre.
        steer_ = 0;
        vertical_ = 0;
        return;
    }
    float h = 0, v = 0;
    if (const Input* input = Input::of(engine())) {
        h = input->axis(kHorizontal);
        v = input->axis(kVertical);
        float ax = 0, ay = 0, az = 0;
        if (tiltScheme_ && input->acceleration(ax, ay, az)) {
            const Screen* screen = Screen::of(engine());
            const float t = tiltSteer({ax, ay, az},
                                      screen ? screen->orientation() : DisplayOrientation::Unknown);
            if (std::fabs(t) > kTiltDeadZone)
                h += clamp((t - kTiltDeadZone * sign(t)) / std::max(tiltFullLock, 0.01f), -1.0f,
                           1.0f);
        }
    }
    if (const TouchDriveButtons* buttons = engine().service<TouchDriveButtons>()) {
        h += buttons->steer();
        v += buttons->vertical();
    }
    steer_ = clamp(h, -1.0f, 1.0f);
    vertical_ = clamp(v, -1.0f, 1.0f);
}

void VehicleController::applyPedals() {
    throttle_ = brake_ = 0;
    int direction = box_.direction();
    // Down brakes while the jeep rolls forward and reverses once it stands; Up does
    // the same the other way round.
    if (vertical_ > kPedalDeadZone) {
        if (direction < 0 && forwardSpeed_ < -kStandstill) {
            brake_ = vertical_;
        } else {
            if (direction < 0) box_.shiftTo(1, gearboxSettings);
            throttle_ = vertical_;
        }
    } else if (vertical_ < -kPedalDeadZone) {
        if (direction > 0 && forwardSpeed_ > kStandstill) {
            brake_ = -vertical_;
        } else {
            if (direction > 0) box_.shiftTo(-1, gearboxSettings);
            throttle_ = -vertical_;
        }
    }
    throttle_ *= 1.0f - clamp01(handbrakeInput);
}

void VehicleController::driveWheels(float dt) {
    const int direction = box_.direction();
    const float low = std::max(lowRangeMultiplier, 0.01f);

    // Driven wheels' spin the way the gear drives (rolling against it reads as 0 rpm).
    float groundedSpin = 0, allSpin = 0;
    int grounded = 0;
    for (const Wheel& w : wheels_) {
        float s = w.collider->angularVelocity() * static_cast<float>(direction);
        allSpin += s;
        if (w.collider->isGrounded()) {
            groundedSpin += s;
            ++grounded;
        }
    }
    float spin = grounded > 0 ? groundedSpin / static_cast<float>(grounded)
                              : allSpin / static_cast<float>(wheels_.size());
    float wheelRpm = std::max(0.0f, spin) * kRadPerSecToRpm;

    // Gears follow the ground speed, not the wheels' spin, so wheelspin in mud or on a
    // climb never shifts up (the engine still revs with the spin).
    float groundRpm = grounded > 0 ? std::max(0.0f, forwardSpeed_ * static_cast<float>(direction)) /
                                         meanRadius_ * kRadPerSecToRpm
                                   : wheelRpm;
    float ratio = AutomaticGearbox::totalRatio(box_.selectedGear(), low, gearboxSettings);
    box_.update(groundRpm, low, dt, gearboxSettings, nextGearPulls(groundRpm * ratio, low));
    ratio = AutomaticGearbox::totalRatio(box_.selectedGear(), low, gearboxSettings);
    float drivetrainRpm = wheelRpm * ratio;
    float engineRpm = VehicleEngine::runningRpm(engineSettings, drivetrainRpm, throttle_);
    float crank = 0;
    if (box_.gear() != 0)
        crank = VehicleEngine::torque(engineSettings, engineRpm, drivetrainRpm, throttle_);
    else
        engineRpm =
            std::max(engineSettings.idleRpm, drivetrainRpm); // neutral: falls to the new gear
    rpm_ += (std::min(engineRpm, engineSettings.maxRpm + 200) - rpm_) *
            smoothingFactor(dt, kRpmSmoothing);
    float atWheels = crank * ratio * gearboxSettings.efficiency;

    // Drive torque per wheel: the axle split, and none to a wheel spinning free in
    // the air (its share goes to the wheels that grip, as a locked 4x4 would).
    float frontShare = frontCount_ == 0 ? 0.0f : (rearCount_ == 0 ? 1.0f : frontTorqueShare);
    float brakeFront = frontCount_ == 0 ? 0.0f : (rearCount_ == 0 ? 1.0f : frontBrakeShare);
    float shares[16];
    float shareSum = 0;
    const size_t n = std::min<size_t>(wheels_.size(), 16);
    float groundedMean = grounded > 0 ? groundedSpin / static_cast<float>(grounded) : 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Wheel& w = wheels_[i];
        float share = w.front ? frontShare / std::max(frontCount_, 1)
                              : (1.0f - frontShare) / std::max(rearCount_, 1);
        float s = w.collider->angularVelocity() * static_cast<float>(direction);
        if (grounded > 0 && !w.collider->isGrounded() && s > groundedMean + kFreeSpinMargin)
            share = 0;
        shares[i] = share;
        shareSum += share;
    }
    float engineDrag = atWheels < 0 ? -atWheels / static_cast<float>(n) : 0.0f;
    float handbrake = clamp01(handbrakeInput) * std::max(handbrakeTorque, 0.0f);
    driveForce_ = 0;
    for (size_t i = 0; i < n; ++i) {
        Wheel& w = wheels_[i];
        float motor = atWheels > 0 && shareSum > 0 ? atWheels * shares[i] / shareSum : 0.0f;
        motor = std::min(motor, w.driveLimit);
        driveForce_ += motor / std::max(w.collider->radius, 0.01f);
        w.collider->motorTorque = motor * static_cast<float>(direction);
        float foot = brake_ * w.brakeCut * std::max(maxBrakeTorque, 0.0f) *
                     (w.front ? brakeFront / std::max(frontCount_, 1)
                              : (1.0f - brakeFront) / std::max(rearCount_, 1));
        w.collider->brakeTorque = foot + handbrake + engineDrag;
    }
}

void VehicleController::easeSlippingWheels(float dt) {
    const float tc = clamp01(tractionControl);
    for (Wheel& w : wheels_) {
        float drive = 1e9f, stop = 1;
        WheelHit hit;
        if (tc > 0 && w.collider->getGroundHit(hit)) {
            // Drive: no more torque than the tyre can pass on at its best grip, so it
            // stays near the slip where it grips most instead of spinning away.
            const WheelFrictionCurve& curve = w.collider->forwardFriction;
            float grip = hit.surface ? hit.surface->grip : 1.0f;
            float best = curve.peak() / kGripPerLoad * curve.stiffness * hit.force * grip;
            drive = best * std::max(w.collider->radius, 0.01f) * kTractionMargin;
            // Foot brake: eased while the tyre skids past its best slip (anti-lock).
            float allowed = std::max(curve.extremumSlip, 0.1f) * 1.3f;
            float locking = -hit.forwardSlip * sign(forwardSpeed_) - allowed;
            if (locking > 0) stop = clamp(1.0f - locking / (2 * allowed), 0.3f, 1.0f);
            stop = lerp(1.0f, stop, tc);
        }
        w.driveLimit = tc > 0 ? drive / tc : 1e9f;
        // Cut at once, give back gently, so the wheel does not hunt.
        w.brakeCut = stop < w.brakeCut ? stop : moveTowards(w.brakeCut, stop, dt * 4);
    }
}

// Whether the gear above would still gain speed against what holds the jeep back
// now (a climb, mud): what the wheels push with minus what the speed gained shows.
bool VehicleController::nextGearPulls(float drivetrainRpm, float low) const {
    int gear = box_.selectedGear();
    if (!body_ || gear <= 0 || throttle_ <= 0) return true;
    float now = AutomaticGearbox::totalRatio(gear, low, gearboxSettings);
    float next = AutomaticGearbox::totalRatio(gear + 1, low, gearboxSettings);
    if (now <= 0 || next <= 0) return true;
    float mass = body_->mass;
    float holdingBack = driveForce_ - mass * forwardAccel_ * static_cast<float>(box_.direction());
    float grip = 0;
    for (const Wheel& w : wheels_)
        grip += w.driveLimit / std::max(w.collider->radius, 0.01f);
    float radius = meanRadius_;
    float rpmNext = drivetrainRpm * next / now;
    float pushNext = throttle_ * VehicleEngine::curveTorque(engineSettings, rpmNext) * next *
                     gearboxSettings.efficiency / std::max(radius, 0.01f);
    return std::min(pushNext, grip) > holdingBack + mass * kUpShiftReserve;
}

void VehicleController::steerWheels(float dt) {
    // Less lock with speed, about as fast as the grip a turn needs grows (with the
    // square of the speed), so full lock stays near the tyres' best grip.
    float fade = std::fabs(forwardSpeed_) * 3.6f / std::max(steerFadeSpeed, 1.0f);
    float lock = highSpeedSteerAngle + (maxSteerAngle - highSpeedSteerAngle) / (1.0f + fade * fade);
    steerAngle_ = moveTowards(steerAngle_, steer_ * lock, steerSpeed * dt);
    // Ackermann: the inner wheel turns tighter, both on the same turning centre.
    float inner = steerAngle_, outer = steerAngle_;
    float a = std::fabs(steerAngle_) * kDeg2Rad;
    if (a > 1e-3f) {
        float radius = wheelbase_ / std::tan(a);
        inner = std::atan(wheelbase_ / std::max(radius - track_ * 0.5f, 0.1f)) * kRad2Deg;
        outer = std::atan(wheelbase_ / (radius + track_ * 0.5f)) * kRad2Deg;
        inner *= sign(steerAngle_);
        outer *= sign(steerAngle_);
    }
    bool turningRight = steerAngle_ > 0;
    for (Wheel& w : wheels_) {
        if (!w.front) continue;
        bool isInner = turningRight ? !w.left : w.left;
        w.collider->steerAngle = isInner ? inner : outer;
    }
}

void VehicleController::holdAxlesLevel() {
    if (!body_ || antiRoll <= 0) return;
    // Each axle's left and right wheel (the first of each found).
    for (int axle = 0; axle < 2; ++axle) {
        const Wheel* l = nullptr;
        const Wheel* r = nullptr;
        for (const Wheel& w : wheels_) {
            if (w.front != (axle == 0)) continue;
            if (w.left && !l) l = &w;
            if (!w.left && !r) r = &w;
        }
        if (!l || !r) continue;
        float force = antiRoll * (l->collider->compression() - r->collider->compression());
        Vec3 up = transform().up();
        if (l->collider->isGrounded())
            body_->addForceAtPosition(up * force,
                                      l->collider->transform().transformPoint(l->collider->center));
        if (r->collider->isGrounded())
            body_->addForceAtPosition(up * -force,
                                      r->collider->transform().transformPoint(r->collider->center));
    }
}

void VehicleController::steadyInTheAir() {
    if (!body_ || airStabilizer <= 0) return;
    for (const Wheel& w : wheels_)
        if (w.collider->isGrounded()) return;
    // Angular accelerations (rad/s²): the pitch and roll spin fades, and a gentle pull
    // turns the jeep's up towards the sky; the heading is left alone.
    Vec3 up = transform().up();
    Vec3 spin = body_->angularVelocity();
    Vec3 tumble = spin - up * spin.dot(up);
    Vec3 level = up.cross(Vec3::up()) * (airStabilizer * kAirLevelling);
    body_->addTorque(level - tumble * airStabilizer, ForceMode::Acceleration);
}

void VehicleController::applyAirDrag() {
    if (!body_ || dragArea <= 0) return;
    Vec3 v = body_->velocity();
    body_->addForce(v * (-0.5f * kAirDensity * dragArea * v.magnitude()));
}

// ---------------------------------------------------------------- frame

void VehicleController::onFrame() {
    if (time().unscaledTime - schemeCheckedAt_ >= kSchemeRecheck) {
        schemeCheckedAt_ = time().unscaledTime;
        tiltScheme_ = !TouchDriveButtons::storedSchemeIsButtons(engine());
    }
    if (canControl) {
        const Input* input = Input::of(engine());
        if (input && input->keyDown(Key::R)) ResetOnWheels();
    }
    updateSound();
}

void VehicleController::updateSound() {
    if (!sound_) return;
    soundThrottle_ +=
        (throttle_ - soundThrottle_) * smoothingFactor(time().deltaTime, kSoundSmoothing);
    sound_->pitch = clamp(rpm_ / kRecordedRpm, 0.5f, 2.5f);
    sound_->volume = lerp(idleVolume, 1.0f, soundThrottle_);
}

void VehicleController::onLateFrame() {
    for (const Wheel& w : wheels_) {
        if (!w.model) continue;
        Vec3 p;
        Quat q;
        w.collider->getWorldPose(p, q);
        w.model->setPosition(p);
        w.model->setRotation(q);
    }
}

// ---------------------------------------------------------------- operations

void VehicleController::ResetOnWheels() {
    Transform& t = transform();
    Vec3 f = t.forward();
    float yaw = 0;
    if (f.x * f.x + f.z * f.z > 0.01f) {
        yaw = std::atan2(f.x, f.z) * kRad2Deg;
    } else {
        // Standing on its nose or tail: the right axis still lies flat.
        Vec3 r = t.right();
        yaw = std::atan2(-r.z, r.x) * kRad2Deg;
    }
    ResetAt(t.position() + Vec3::up() * resetLift, yaw);
}

void VehicleController::ResetAt(Vec3 position, float yaw) {
    Transform& t = transform();
    Quat upright = Quat::euler(0, yaw, 0);
    if (body_) {
        body_->teleport(position, upright);
        body_->stop();
    } else {
        t.setPosition(position);
        t.setRotation(upright);
    }
    steerAngle_ = 0;
}

} // namespace eng
