#pragma once

#include "platform/core/engine.h"
#include "platform/physics/wheel_friction_curve.h"

#include <vector>

namespace eng {
template <class C>
class Fields;
class AudioSource;
class RigidBody;
class WheelCollider;
} // namespace eng

namespace offroad {

// A computer-driven jeep: every physics step it steers towards its waypoint,
// chooses between driving, braking and reversing, turns that into engine torque
// through its own engine and automatic gearbox, adapts its tyre grip to its
// sliding, and writes torque, brakes and steering into its wheel colliders.
//
// Routes: a fixed list of waypoints driven in order and counted in laps, or a
// random walk over the waypoints' successors. Waypoints carry wayPointScript.
class carBotScript : public eng::Component {
public:
    static void describe(eng::Fields<carBotScript>& f);

    // ---- wheels, markers and route
    std::vector<eng::Ref<eng::WheelCollider>> wColDrive; // driven wheels; at least one
    std::vector<eng::Ref<eng::WheelCollider>> wColSteer; // steered wheels
    std::vector<eng::Ref<eng::WheelCollider>> wColAll;   // every wheel that brakes
    eng::Ref<eng::Transform> COM; // its local position becomes the body's centre of mass
    eng::Ref<eng::Transform> PoV; // point-of-view marker, turned by SetPoVOrientation
    std::vector<eng::Ref<eng::Object>> target; // fixed route, in driving order
    int currentWaypoint = 0;                   // index into target
    int lap = 0;                               // fixed route completed this many times
    bool randomTargets = false;                // true: random walk; false: fixed route
    eng::Ref<eng::Object> randomTarget;        // random walk: the waypoint driven to

    // ---- route following
    eng::Vec3 RelativeWaypointPosition; // the waypoint at the bot's height, bot's frame, m
    float waypointDistance = 0;         // straight-line distance to the waypoint, m
    float inputSteer = 0;               // -1 full left .. 1 full right
    float inputTorque = 0;              // > 0 drives, < 0 brakes or reverses, 0 coasts
    float maxBrake = 5000;              // N·m per wheel, full brake
    float minBrake = 50;                // N·m per wheel while coasting
    bool isStop = false;                // slow since stopTime
    float stopTime = 0;                 // game time last seen moving, or first seen slow, s
    float stopCount = 2;                // seconds of crawling before backing away
    bool isRear = false;                // backing away
    float rearCount = 1;                // seconds a backing manoeuvre lasts
    float hitPoints = 1000;             // damage budget, see ifAlife
    bool isAlife = true;                // while false the wheels are left as they are

    // ---- engine and gearbox
    std::vector<float> gearRatio; // engine speed over wheel speed per gear, first at 0
    int currentGear = 0;
    float engineRPM = 0;         // of this step
    float maxEngineRPM = 5000;   // shifts up above it
    float minEngineRPM = 2850;   // shifts down below it
    float xxEngineRPM = 700;     // the torque ramp starts here; idle pitch below it
    float maxEngineTorque = 500; // N·m at maxEngineRPM
    float minEngineTorque = 250; // N·m at xxEngineRPM and outside the ramp
    float engineTorque = 0;      // N·m chosen this step
    float shiftDelay = 0.01f;    // seconds of neutral after a gear change

    // ---- speed, steering limit and grip
    float carSpeedKPH = 0; // signed, from the driven wheels; < 0 rolling backward
    float sqrVelx = 0;     // sideways velocity squared, (m/s)²
    float sqrvelz = 0;     // forward velocity squared, (m/s)²
    float steer = 0;       // steering limit of this step, degrees
    float maxSteer = 40;   // degrees at low speed
    float minSteer = 10;   // lowest limit, degrees
    float frictionForwardExtremumValue = 300;  // at a standstill while asked to move
    float frictionForwardMinValue = 100;       // lowest while driving
    float frictionSidewaysExtremumValue = 300; // without sideways sliding
    float frictionSidewaysMinValue = 100;      // lowest

    void onCreate() override;
    void onPhysicsStep() override;

    // ---- operations
    // Wrecks the bot once its hit points are spent.
    void ifAlife();
    // Faces the point of view backward while the bot rolls backward.
    void SetPoVOrientation();
    // Engine speed, sound pitch, automatic gear change and engine torque.
    void ShiftGears();
    // Speed estimate, steering limit and the two tyre curves given to the wheels.
    void CalculateStiffness();
    // The two tyre curves' fixed slips and stiffness.
    void SetupWheelFrictionCurve();

    // ---- for tests
    const eng::WheelFrictionCurve& forwardCurve() const { return wfcF; }
    const eng::WheelFrictionCurve& sidewaysCurve() const { return wfcS; }
    bool inNeutral() const { return isNeutral; }

private:
    void followFixedRoute();
    void followRandomWalk();
    // Aim, switch, speed limit, stuck rule and distance towards waypoint w.
    void driveTowards(eng::Object& w, bool randomWalk);
    void stuckAndReverse(float now);
    void writeWheels();
    // The set-up can drive: a gear ratio for the current gear and a driven wheel.
    bool canDrive() const;

    float rearTime = 0;       // game time the backing manoeuvre began
    float deltaTimeShift = 1; // seconds a change bars the opposite change
    bool isNeutral = false;
    bool canShiftUp = true;
    bool canShiftDown = true;
    float startTimeShiftUp = 0;    // last downward change
    float startTimeShiftDown = 0;  // last upward change
    float startTimeShiftDelay = 0; // last change of either kind
    eng::WheelFrictionCurve wfcF;
    eng::WheelFrictionCurve wfcS;

    eng::RigidBody* body_ = nullptr;
    eng::AudioSource* engineSound_ = nullptr;
};

} // namespace offroad
