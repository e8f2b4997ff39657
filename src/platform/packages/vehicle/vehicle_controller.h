#pragma once

#include "platform/render/screen.h"

#include "platform/core/engine.h"
#include "platform/packages/vehicle/automatic_gearbox.h"
#include "platform/packages/vehicle/vehicle_engine.h"

#include <vector>

namespace eng {

template <class C>
class Fields;
class AudioSource;
class RigidBody;
class WheelCollider;

// The vehicle-physics package's controller on the player's jeep root: engine,
// gearbox, four-wheel drive, brakes and steering on the jeep's wheel colliders,
// driven by the player's input.
//
// The game sets three values: canControl (false: the driver's input is ignored
// and the jeep coasts), handbrakeInput (0 to 1; 1 holds the jeep) and
// lowRangeMultiplier (1 high range, 2 low range: twice the torque at the wheels
// and half the top speed in each gear).
//
// Wheels are the WheelCollider components below the root: those ahead of the
// centre of mass steer, all of them drive. A wheel's visual model is the first
// child of the wheel collider's object; it is put on the wheel's pose every frame.
// The driver's input: the "Horizontal" and "Vertical" axes (keyboard, gamepad),
// the TouchDriveButtons service when there is one, and the accelerometer when
// the stored control scheme is tilt ("isButtons" 0). Up is gas; Down brakes and,
// once the jeep stands, reverses. R puts the jeep back on its wheels where it is.
class VehicleController : public Component {
public:
    static void describe(Fields<VehicleController>& f);

    bool canControl = true;
    float handbrakeInput = 0;
    float lowRangeMultiplier = 1;

    // ---- settings
    EngineSettings engineSettings;
    GearboxSettings gearboxSettings;
    float frontTorqueShare = 0.45f; // share of the drive torque that goes to the front axle
    float maxBrakeTorque = 7000;    // N·m over all wheels at full brake
    float frontBrakeShare = 0.6f;   // share of the brake torque on the front axle
    float handbrakeTorque = 3000;   // N·m per wheel (every wheel) at handbrakeInput 1
    float maxSteerAngle = 34;       // degrees of lock standing still
    float highSpeedSteerAngle = 2;  // degrees of lock at high speed (the lock narrows towards it)
    float steerFadeSpeed = 20;      // km/h where the lock is halfway between the two
    float steerSpeed = 160;         // degrees per second the wheels turn towards the wanted lock
    float tractionControl = 1;      // 0 off .. 1: drive torque held to what each tyre can pass on,
                                    // foot brake eased while a tyre skids
    float antiRoll = 9000;          // N per metre of compression difference across an axle
    float airStabilizer = 2;        // 1/s: in the air, pitch and roll spin fade at this rate and
                                    // the jeep eases towards level (0 off), so jumps land on wheels
    float dragArea = 0.9f;          // m²: drag coefficient times frontal area, for air drag
    float resetLift = 1.0f;         // metres the reset key lifts the jeep
    float tiltFullLock = 0.35f;     // g of sideways tilt for full lock (tilt steering)
    float idleVolume = 0.35f;       // engine sound volume with the throttle closed

    // ---- moments
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onLateFrame() override;

    // ---- public operations
    // Puts the jeep back on its wheels where it stands: lifted by resetLift, roll and
    // pitch levelled, heading kept, velocities zeroed.
    void ResetOnWheels();
    // Puts the jeep upright and stopped at a position (metres), heading `yaw` degrees.
    void ResetAt(Vec3 position, float yaw);

    // ---- state (HUD, tests)
    float rpm() const { return rpm_; }       // engine, smoothed
    int gear() const { return box_.gear(); } // -1 reverse, 0 neutral, 1.. forward
    int selectedGear() const { return box_.selectedGear(); }
    float speedKmh() const { return forwardSpeed_ * 3.6f; } // along the jeep, negative backwards
    float throttle() const { return throttle_; }            // 0..1 after the reverse logic
    float brake() const { return brake_; }                  // 0..1 foot brake
    float steerInput() const { return steer_; }             // -1..1 the driver asks for

    // The steering tilt of a device: how far, in g, the acceleration it measures
    // (SDL's axes: x right, y up, z out of the screen in the device's natural
    // orientation; at rest it points away from the ground) leans towards the
    // displayed picture's left edge, which is the right edge dipping. Positive
    // steers right. An unknown orientation counts as landscape, as the game is.
    static float tiltSteer(Vec3 acceleration, DisplayOrientation orientation);
    float steerAngle() const { return steerAngle_; } // degrees at the front axle's centre
    int wheelCount() const { return static_cast<int>(wheels_.size()); }

private:
    struct Wheel {
        WheelCollider* collider = nullptr;
        Transform* model = nullptr; // visual, or nullptr
        bool front = false;
        bool left = false;
        float driveLimit = 1e9f; // N·m traction control lets through to this wheel
        float brakeCut = 1;      // the same for the foot brake (anti-lock)
    };
    void findWheels();
    void readDriver(float dt);
    void applyPedals();
    void driveWheels(float dt);
    void easeSlippingWheels(float dt);
    bool nextGearPulls(float drivetrainRpm, float low) const;
    void steerWheels(float dt);
    void holdAxlesLevel();
    void steadyInTheAir();
    void applyAirDrag();
    void updateSound();

    RigidBody* body_ = nullptr;
    AudioSource* sound_ = nullptr;
    std::vector<Wheel> wheels_;
    int frontCount_ = 0, rearCount_ = 0;
    float wheelbase_ = 2.6f, track_ = 1.6f; // metres, from the wheel positions
    float meanRadius_ = 0.4f;               // metres
    AutomaticGearbox box_;
    float rpm_ = 800;        // engine rpm, smoothed
    float forwardSpeed_ = 0; // m/s along the jeep's forward
    float forwardAccel_ = 0; // m/s² along the jeep's forward, smoothed
    float driveForce_ = 0;   // N the wheels were asked to push with at the last step (gear's way)
    float vertical_ = 0;     // -1..1 the driver asks for (Up positive)
    float steer_ = 0;        // -1..1
    float throttle_ = 0, brake_ = 0;
    float steerAngle_ = 0;    // degrees
    float soundThrottle_ = 0; // throttle smoothed for the sound's volume
    bool tiltScheme_ = false; // stored scheme is tilt steering
    float schemeCheckedAt_ = -1e9f;
};

} // namespace eng
