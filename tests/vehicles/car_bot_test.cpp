// The rival driver: route following, the stuck rule and the wheel writing, then
// its engine, gearbox and grip. Most cases call the bot's steps directly on a
// bot that floats still (no gravity), with the game time and wheel spins set by
// hand; the wall case drives for real.
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "support/scene_fixture.h"
#include "vehicles/car_bot_script.h"
#include "vehicles/way_point_script.h"
#include "vehicles/wheel_align.h"

#include <cmath>
#include <set>
#include <sstream>

using namespace offroad;
using namespace offroad::testing;
using eng::Vec3;
using eng::WheelCollider;

namespace {

// A wheel collider with its visible model, which follows it.
std::string wheel(const char* name, float x, float z) {
    std::ostringstream o;
    o << R"({"name": ")" << name << R"(", "position": [)" << x << ", 0, " << z
      << R"(], "components": [{"class": "WheelCollider", "fields": {"radius": 0.4, "suspensionDistance": 0.3}}],
       "children": [{"name": "Model", "components": [{"class": "wheelAlign", "fields": {"wheelCol": "Bot/)"
      << name << R"(", "car": "Bot"}}]}]})";
    return o.str();
}

// A bot whose rear wheels drive, front wheels steer, all four brake; three
// waypoints ahead of it; `extra` adds objects and `botFields` bot settings.
std::string botScene(const std::string& botFields = "", const std::string& extra = "",
                     bool gravity = false) {
    std::ostringstream o;
    o << R"({"objects": [
  {"name": "Bot", "components": [
     {"class": "Rigidbody", "fields": {"mass": 1400, "useGravity": )"
      << (gravity ? "true" : "false") << R"(}},
     {"class": "AudioSource", "fields": {"loop": true, "playOnAwake": false, "spatialBlend": 1}},
     {"class": "BoxCollider", "fields": {"center": [0, 0.6, 0], "size": [1.6, 0.8, 3.6]}},
     {"class": "carBotScript", "enabled": false, "fields": {
        "wColDrive": ["Bot/RL", "Bot/RR"], "wColSteer": ["Bot/FL", "Bot/FR"],
        "wColAll": ["Bot/FL", "Bot/FR", "Bot/RL", "Bot/RR"],
        "COM": "Bot/COM", "PoV": "Bot/PoV", "gearRatio": [4, 2],
        "target": ["W1", "W2", "W3"])"
      << botFields << R"(}}],
   "children": [)"
      << wheel("FL", -0.8f, 1.3f) << "," << wheel("FR", 0.8f, 1.3f) << ","
      << wheel("RL", -0.8f, -1.3f) << "," << wheel("RR", 0.8f, -1.3f) << R"(,
     {"name": "COM", "position": [0, -0.2, 0.1]}, {"name": "PoV", "position": [0, 1.5, 0]}]},
  {"name": "W1", "position": [0, 0, 30], "components": [{"class": "wayPointScript", "fields": {"speed": 25, "nextTargets": ["W2", "W3"]}}]},
  {"name": "W2", "position": [30, 0, 30], "components": [{"class": "wayPointScript", "fields": {"speed": 25, "nextTargets": ["W3"]}}]},
  {"name": "W3", "position": [30, 0, 0], "components": [{"class": "wayPointScript", "fields": {"speed": 25}}]})"
      << extra << "]}";
    return o.str();
}

class Bot : public SceneFixture {
protected:
    // The bot's own physics step stays off (its component is disabled), so every
    // case runs exactly the steps it calls.
    void load(const std::string& botFields = "", const std::string& extra = "") {
        loadInline(botScene(botFields, extra));
        step();
        object = find("Bot");
        bot = object->getComponent<carBotScript>();
        body = object->getComponent<eng::RigidBody>();
        ASSERT_NE(bot, nullptr);
    }
    WheelCollider& wheelAt(const char* name) {
        return *find(std::string("Bot/") + name)->getComponent<WheelCollider>();
    }
    void spinDriven(float rpm) {
        wheelAt("RL").setRpm(rpm);
        wheelAt("RR").setRpm(rpm);
    }
    void at(float time) { engine().time().fixedTime = time; }
    void place(Vec3 p, float yaw = 0) {
        object->transform().setPosition(p);
        object->transform().setRotation(eng::Quat::euler(0, yaw, 0));
    }
    void moveWaypoint(const char* name, Vec3 p) { find(name)->transform().setPosition(p); }
    // The forward speed the route following sees: it reads the last grip step's.
    void forwardSpeed(float v) {
        body->setVelocity(object->transform().forward() * v);
        bot->CalculateStiffness();
    }

    eng::Object* object = nullptr;
    carBotScript* bot = nullptr;
    eng::RigidBody* body = nullptr;
};

// ---- creation

TEST_F(Bot, CreationSetsCentreOfMassAndTheFixedCurveShapes) {
    load();
    EXPECT_NEAR(body->centerOfMass().y, -0.2f, 1e-5f);
    EXPECT_NEAR(body->centerOfMass().z, 0.1f, 1e-5f);
    for (const eng::WheelFrictionCurve* c : {&bot->forwardCurve(), &bot->sidewaysCurve()}) {
        EXPECT_EQ(c->extremumSlip, 1);
        EXPECT_EQ(c->extremumValue, 300);
        EXPECT_EQ(c->asymptoteSlip, 2);
        EXPECT_EQ(c->asymptoteValue, 150);
    }
    EXPECT_FLOAT_EQ(bot->forwardCurve().stiffness, 0.99f);
    EXPECT_FLOAT_EQ(bot->sidewaysCurve().stiffness, 1.0f);
}

// ---- route following

TEST_F(Bot, BearingGivesSteerAndDrive) {
    load();
    struct Case {
        const char* what;
        Vec3 waypoint;
        float steer, torque;
    } cases[] = {
        {"straight ahead", {0, 0, 30}, 0, 0.5f},
        {"straight behind", {0, 0, -30}, 0, 0.5f},
        {"abeam right", {30, 0, 0}, 1, 0},
        {"abeam left", {-30, 0, 0}, -1, 0},
        {"ahead right at 45 degrees", {20, 0, 20}, std::sqrt(0.5f), 0.5f},
        {"higher up counts at the bot's height", {0, 50, 30}, 0, 0.5f},
        {"at the bot itself: straight ahead", {0, 0, 0}, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bot->currentWaypoint = 0;
        bot->isRear = false;
        moveWaypoint("W1", c.waypoint);
        // The target list's first entry only: W1 at the bot must not switch on.
        bot->target.resize(1);
        bot->onPhysicsStep();
        EXPECT_NEAR(bot->inputSteer, c.steer, 1e-5f);
        EXPECT_TRUE(std::isfinite(bot->inputSteer));
        if (c.waypoint.magnitude() >= 5) {
            EXPECT_FLOAT_EQ(bot->inputTorque, c.torque);
        }
        EXPECT_TRUE(std::isfinite(bot->inputTorque));
        bot->target = {find("W1"), find("W2"), find("W3")};
    }
}

TEST_F(Bot, WaypointAtTheBotBrakesWithAFiniteDemand) {
    load();
    moveWaypoint("W1", {0, 0, 0});
    forwardSpeed(6);
    bot->target.resize(1); // stays the current waypoint after the switch
    bot->onPhysicsStep();
    EXPECT_TRUE(std::isfinite(bot->inputTorque));
    EXPECT_LT(bot->inputTorque, -1);
    for (const char* w : {"FL", "RL"}) {
        EXPECT_TRUE(std::isfinite(wheelAt(w).brakeTorque));
        EXPECT_TRUE(std::isfinite(wheelAt(w).motorTorque));
    }
}

TEST_F(Bot, FixedRouteSwitchesWithinFiveMetresAndCountsLaps) {
    load();
    place({30, 0, 4}); // 4 m from W3, the last
    bot->currentWaypoint = 2;
    bot->onPhysicsStep();
    EXPECT_EQ(bot->currentWaypoint, 0);
    EXPECT_EQ(bot->lap, 1);
    EXPECT_NEAR(bot->waypointDistance, (Vec3{30, 0, 4} - Vec3{0, 0, 30}).magnitude(), 1e-3f);

    place({0, 0, 25}); // exactly 5 m from W1: not yet
    bot->onPhysicsStep();
    EXPECT_EQ(bot->currentWaypoint, 0);
    place({0, 0, 25.01f});
    bot->onPhysicsStep();
    EXPECT_EQ(bot->currentWaypoint, 1);
    EXPECT_EQ(bot->lap, 1);
}

TEST_F(Bot, SpeedLimitBrakesNearAFastApproach) {
    load();
    struct Case {
        float distance, speed, torque;
    } cases[] = {
        {10, 6, -0.1f}, // 36 > 25
        {10, 4, 0.5f},  // 16 < 25
        {16, 6, 0.5f},  // too far to care
        {14, 6, -1 / 14.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // W2 becomes the waypoint after the switch at W1; its limit is the one read.
        place({0, 0, 30 - 4.0f});
        bot->currentWaypoint = 0;
        moveWaypoint("W2", {0, 0, 26 + c.distance});
        forwardSpeed(c.speed);
        bot->onPhysicsStep();
        EXPECT_EQ(bot->currentWaypoint, 1);
        // The switch keeps the distance measured to W1 (4 m): W2's limit at 4 m.
        float expect = c.speed * c.speed > 25 ? -1 / 4.0f : 0.5f;
        EXPECT_NEAR(bot->inputTorque, expect, 1e-5f);
        // The next step aims at W2 itself.
        bot->onPhysicsStep();
        EXPECT_NEAR(bot->inputTorque, c.torque, 1e-5f);
    }
}

TEST_F(Bot, RandomWalkPicksASuccessorAndStopsAtADeadEnd) {
    load(R"(, "randomTargets": true, "randomTarget": "W1")");
    std::set<std::string> picked;
    for (int i = 0; i < 40; ++i) {
        bot->randomTarget = find("W1");
        place({0, 0, 27});
        bot->onPhysicsStep();
        ASSERT_TRUE(bot->randomTarget);
        picked.insert(bot->randomTarget->name());
        EXPECT_EQ(bot->lap, 0);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"W2", "W3"}));

    // W3 has no successors: every step within 5 m demands -1 and keeps W3.
    bot->randomTarget = find("W3");
    for (float z : {4.0f, 2.0f, -3.0f}) {
        place({30, 0, z});
        bot->onPhysicsStep();
        EXPECT_EQ(bot->inputTorque, -1);
        EXPECT_EQ(bot->randomTarget->name(), "W3");
    }
    place({30, 0, 6});
    bot->onPhysicsStep();
    EXPECT_EQ(bot->inputTorque, 0.5f);

    // A missing target freezes the demands.
    bot->randomTarget = nullptr;
    bot->inputSteer = 0.3f;
    bot->onPhysicsStep();
    EXPECT_EQ(bot->inputSteer, 0.3f);
    EXPECT_EQ(bot->inputTorque, 0.5f);
}

TEST_F(Bot, EmptyRouteStandsStill) {
    load(R"(, "target": [])");
    bot->onPhysicsStep();
    EXPECT_EQ(bot->inputTorque, 0);
    EXPECT_EQ(wheelAt("FL").brakeTorque, bot->minBrake);
    EXPECT_EQ(wheelAt("RL").motorTorque, 0);
}

// ---- writing the wheels

// Wheel spin for a speed estimate in first gear (wheel radius 0.4 m).
float rpmForKph(float kph) {
    return kph / (0.4f * 2 * 3.14f * 60 / 1000);
}

TEST_F(Bot, WheelsTakeTorqueBrakesAndSteering) {
    load();
    struct Case {
        const char* what;
        float demand, speedKph;
        bool driveMotor; // the driven wheels get engine torque
        float brake;     // every wheel's brake torque
    } cases[] = {
        {"driving", 0.5f, 20, true, 0},
        {"driving while rolling back brakes", 0.5f, -20, false, 2500},
        {"braking while rolling on", -0.5f, 20, false, 2500},
        {"reversing from a stand", -1, 0, true, 0},
        {"coasting", 0, 20, false, 50},
    };
    bot->target.clear(); // the demand stays as set
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bot->inputTorque = c.demand;
        bot->inputSteer = -0.5f;
        spinDriven(rpmForKph(c.speedKph));
        bot->onPhysicsStep();
        EXPECT_NEAR(bot->carSpeedKPH, c.speedKph, 1e-3f);
        EXPECT_FLOAT_EQ(wheelAt("FL").steerAngle, -0.5f * bot->steer);
        EXPECT_FLOAT_EQ(wheelAt("RL").motorTorque,
                        c.driveMotor ? bot->engineTorque * 4 * c.demand / 2 : 0.0f);
        for (const char* w : {"FL", "FR", "RL", "RR"})
            EXPECT_FLOAT_EQ(wheelAt(w).brakeTorque, c.brake) << w;
    }
}

TEST_F(Bot, OverspinningDrivenWheelIsLockedUnlessItAlsoBrakes) {
    load();
    bot->gearRatio = {4}; // lock above 5000 / 4 + 500 = 1750 rpm
    bot->target.clear();
    bot->inputTorque = 0.5f;
    bot->wColAll = {&wheelAt("FL"), &wheelAt("FR"), &wheelAt("RL")};
    spinDriven(1800);
    bot->onPhysicsStep();
    EXPECT_EQ(wheelAt("RR").brakeTorque, 1e9f); // driven only
    EXPECT_EQ(wheelAt("RL").brakeTorque, 0);    // driven and braking: step 3 decides
    spinDriven(1700);
    bot->onPhysicsStep();
    EXPECT_EQ(wheelAt("RR").brakeTorque, bot->minBrake);
}

TEST_F(Bot, WreckedBotLeavesItsWheelsAlone) {
    load();
    bot->hitPoints = -5;
    bot->ifAlife();
    EXPECT_FALSE(bot->isAlife);
    EXPECT_EQ(bot->hitPoints, -1);
    for (const char* w : {"FL", "FR", "RL", "RR"}) {
        wheelAt(w).motorTorque = 11;
        wheelAt(w).brakeTorque = 22;
        wheelAt(w).steerAngle = 3;
    }
    spinDriven(500);
    bot->onPhysicsStep();
    for (const char* w : {"FL", "FR", "RL", "RR"}) {
        EXPECT_EQ(wheelAt(w).motorTorque, 11);
        EXPECT_EQ(wheelAt(w).brakeTorque, 22);
        EXPECT_EQ(wheelAt(w).steerAngle, 3);
    }
    // Its route following and engine go on.
    EXPECT_EQ(bot->inputTorque, 0.5f);
    EXPECT_FLOAT_EQ(bot->engineRPM, 2000);
}

TEST_F(Bot, PointOfViewFacesTheWayItRolls) {
    load();
    eng::Transform& pov = find("Bot/PoV")->transform();
    bot->carSpeedKPH = -1;
    bot->SetPoVOrientation();
    EXPECT_NEAR(pov.localEulerAngles().y, 180, 1e-3f);
    bot->carSpeedKPH = 0;
    bot->SetPoVOrientation();
    EXPECT_NEAR(pov.localEulerAngles().y, 0, 1e-3f);
}

// ---- engine and gearbox

TEST_F(Bot, GearboxShiftsAndPicksTorque) {
    load();
    struct Case {
        const char* what;
        std::vector<float> ratios;
        int gear;
        float wheelRpm, lastKph;
        int gearAfter;
        float torque;
        bool neutral;
    } cases[] = {
        {"single gear over-revving", {3}, 0, 2000, 0, 0, 0.01f, false},
        {"[4, 2] at 1300 rpm shifts up, neutral", {4, 2}, 0, 1300, 0, 1, 0.01f, true},
        {"exactly 5000: no shift, outside the ramp", {5, 2}, 0, 1000, 0, 0, 250, false},
        {"exactly 2850: no shift down", {2, 1}, 1, 2850, 0, 1, 250 + 250 * 2150 / 4300.0f, false},
        {"just below 2850 shifts down", {2, 1}, 1, 2849, 0, 0, 0.01f, true},
        {"on the ramp", {2, 1}, 0, 1000, 0, 0, 250 + 250 * 1300 / 4300.0f, false},
        {"below the ramp", {2, 1}, 0, 300, 0, 0, 250, false},
        {"backward steps down, ramp off", {3, 2, 1}, 2, -300, -10, 1, 250, true},
        {"backward in first", {3, 2, 1}, 0, -300, -10, 0, 250, false},
        {"backward past -40 km/h: no drive", {3, 2, 1}, 0, -600, -41, 0, 0, false},
        {"and over-revving backward", {3, 2, 1}, 0, -1800, -41, 0, 0.01f, false},
    };
    float t = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        bot->gearRatio = c.ratios;
        bot->currentGear = c.gear;
        bot->carSpeedKPH = c.lastKph;
        spinDriven(c.wheelRpm);
        at(t += 5);
        bot->ShiftGears();
        EXPECT_EQ(bot->currentGear, c.gearAfter);
        EXPECT_NEAR(bot->engineTorque, c.torque, 1e-3f);
        EXPECT_EQ(bot->inNeutral(), c.neutral);
    }
}

TEST_F(Bot, SpeedEstimateUsesTheGearAfterTheChange) {
    load();
    spinDriven(1300);
    bot->ShiftGears(); // [4, 2]: 5200 rpm, up to ratio 2
    bot->CalculateStiffness();
    EXPECT_FLOAT_EQ(bot->engineRPM, 5200);
    EXPECT_NEAR(bot->carSpeedKPH, 5200 / 2.0f * 0.4f * 2 * 3.14f * 60 / 1000, 1e-3f);
}

TEST_F(Bot, NeutralLastsPastTheShiftDelayAndTopGearOverRevHoldsIt) {
    load();
    spinDriven(1300);
    at(1);
    bot->ShiftGears(); // up at t = 1
    EXPECT_TRUE(bot->inNeutral());
    spinDriven(2000); // 4000 rpm in second: on the ramp
    at(1.005f);
    bot->ShiftGears();
    EXPECT_TRUE(bot->inNeutral()) << "not more than shiftDelay after the change";
    spinDriven(3000); // 6000 rpm in top gear: the step ends before the windows
    at(1.5f);
    bot->ShiftGears();
    EXPECT_EQ(bot->engineTorque, 0.01f);
    EXPECT_TRUE(bot->inNeutral());
    spinDriven(2000);
    at(1.52f);
    bot->ShiftGears(); // the torque is picked before the neutral period ends
    EXPECT_FALSE(bot->inNeutral());
    EXPECT_EQ(bot->engineTorque, 0.01f);
    at(1.54f);
    bot->ShiftGears();
    EXPECT_NEAR(bot->engineTorque, 250 + 250 * 3300 / 4300.0f, 1e-3f);
}

TEST_F(Bot, DownwardChangeBarsUpwardChangesForASecond) {
    load();
    bot->currentGear = 1;
    spinDriven(1000); // 2000 rpm in second: down at t = 2
    at(2);
    bot->ShiftGears();
    ASSERT_EQ(bot->currentGear, 0);
    spinDriven(1500); // 6000 rpm in first: would shift up
    float upAt = 0;
    for (float t = 2.02f; t < 4 && !upAt; t += 0.02f) {
        at(t);
        bot->ShiftGears();
        if (bot->currentGear == 1)
            upAt = t;
        else
            EXPECT_EQ(bot->engineTorque, 0.01f);
    }
    EXPECT_GT(upAt, 3.0f);
    EXPECT_LT(upAt, 3.05f);
}

// ---- steering limit and grip

TEST_F(Bot, SteeringLimitFallsWithSpeed) {
    load();
    struct Case {
        float kph, steer;
    } cases[] = {{0, 40},  {9.99f, 40}, {10.5f, 36.5f}, {-10.5f, 36.5f},
                 {60, 20}, {-60, 20},   {90, 10},       {150, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kph);
        bot->engineRPM = rpmForKph(c.kph) * 4; // first gear
        bot->CalculateStiffness();
        EXPECT_NEAR(bot->steer, c.steer, 1e-3f);
    }
}

TEST_F(Bot, GripFollowsSlidingAndDemand) {
    load();
    struct Case {
        const char* what;
        Vec3 velocity; // in the bot's frame
        float demand, kph;
        float fwdExt, fwdAsym, sideExt, sideAsym;
    } cases[] = {
        {"standing without demand holds", {0, 0, 0}, 0, 0, 2500, 1250, 1500, 750},
        {"standing, the smallest demand", {0, 0, 0}, 1e-6f, 0, 300, 150, 300, 150},
        {"sliding sideways at 20 m/s: the floors", {20, 0, 0}, 0.5f, 0, 300, 150, 100, 50},
        {"sideways at 10 m/s", {10, 0, 0}, 0.5f, 0, 300, 150, 200, 100},
        {"forward at 5 m/s", {0, 0, 5}, 0.5f, 20, 225, 112.5f, 300, 150},
        {"forward at 10 m/s: the forward minimum", {0, 0, 10}, 0.5f, 40, 100, 50, 300, 150},
        {"coasting at 5 m/s keeps sliding grip", {0, 0, 5}, 0, 20, 225, 112.5f, 300, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        body->setVelocity(c.velocity);
        bot->inputTorque = c.demand;
        bot->engineRPM = rpmForKph(c.kph) * 4;
        bot->CalculateStiffness();
        EXPECT_NEAR(bot->forwardCurve().extremumValue, c.fwdExt, 1e-3f);
        EXPECT_NEAR(bot->forwardCurve().asymptoteValue, c.fwdAsym, 1e-3f);
        EXPECT_NEAR(bot->sidewaysCurve().extremumValue, c.sideExt, 1e-3f);
        EXPECT_NEAR(bot->sidewaysCurve().asymptoteValue, c.sideAsym, 1e-3f);
        // Driven wheels take both curves, steered wheels too.
        for (const char* w : {"RL", "FR"}) {
            EXPECT_EQ(wheelAt(w).forwardFriction.extremumValue, c.fwdExt) << w;
            EXPECT_EQ(wheelAt(w).sidewaysFriction.asymptoteValue, c.sideAsym) << w;
            EXPECT_EQ(wheelAt(w).forwardFriction.stiffness, 0.99f) << w;
        }
    }
}

// ---- the stuck rule, driving for real

TEST_F(Bot, BacksAwayFromAWallThenAimsAgain) {
    loadInline(botScene(
        R"(, "stopCount": 2, "rearCount": 1)",
        R"(, {"name": "Ground", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
  {"name": "Wall", "position": [0, 1, 4], "components": [{"class": "BoxCollider", "fields": {"size": [20, 2, 1]}}]})",
        true));
    step();
    bot = find("Bot")->getComponent<carBotScript>();
    find("Bot")->transform().setPosition({0, 0.5f, 0});
    find("W1")->transform().setPosition({3, 0, 40}); // beyond the wall, a little right
    bot->setEnabled(true);
    float slowSince = -1, rearAt = -1, aimAgainAt = -1;
    float rearSteer = 0, steerBefore = 0;
    for (int i = 0; i < 50 * 10 && aimAgainAt < 0; ++i) {
        step(1, 0.02f);
        const float now = engine().time().fixedTime;
        if (rearAt < 0 && bot->isRear) {
            rearAt = now;
            slowSince = bot->stopTime; // first seen slow
            rearSteer = bot->inputSteer;
            EXPECT_EQ(bot->inputTorque, -1);
        } else if (rearAt < 0) {
            steerBefore = bot->inputSteer;
        } else if (!bot->isRear) {
            aimAgainAt = now;
        } else {
            EXPECT_EQ(bot->inputSteer, rearSteer);
        }
    }
    ASSERT_GT(slowSince, 0);
    ASSERT_GT(rearAt, 0);
    ASSERT_GT(aimAgainAt, 0);
    EXPECT_GT(rearAt - slowSince, 2.0f);
    EXPECT_LT(rearAt - slowSince, 2.05f);
    EXPECT_GT(aimAgainAt - rearAt, 1.0f);
    EXPECT_LT(aimAgainAt - rearAt, 1.05f);
    EXPECT_GT(steerBefore, 0);
    EXPECT_NEAR(rearSteer, -steerBefore, 0.05f) << "mirrored";
}

// ---- scene data

TEST_F(Bot, SceneDataWithoutGearsOrDrivenWheelsIsAnError) {
    std::vector<std::string> errors;
    int listener = eng::Log::addListener(
        [&](eng::LogLevel, const std::string& line) { errors.push_back(line); });
    struct Case {
        const char* fields;
        const char* path;
    } cases[] = {
        // Keys given twice: the later value is the one read.
        {R"(, "gearRatio": [])", "/objects/0/components/3/fields/gearRatio"},
        {R"(, "gearRatio": [3, 0])", "/objects/0/components/3/fields/gearRatio"},
        {R"(, "wColDrive": [])", "/objects/0/components/3/fields/wColDrive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        errors.clear();
        int before = host().scenes().errorCount();
        loadInline(botScene(c.fields));
        step();
        EXPECT_EQ(find("Bot"), nullptr);
        EXPECT_TRUE(engine().lastLoadFailed());
        EXPECT_EQ(host().scenes().errorCount(), before + 1); // exit status 2 under --script
        bool named = false;
        for (const std::string& e : errors)
            named = named || (e.find(c.path) != std::string::npos && e.find("<scene test>") == 0);
        EXPECT_TRUE(named) << "the file and JSON path";
    }
    eng::Log::removeListener(listener);
}

// ---- the wheel models

TEST_F(Bot, WheelModelsFollowTheirColliders) {
    loadInline(botScene(
        "",
        R"(, {"name": "Ground", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})",
        true));
    step();
    object = find("Bot");
    object->transform().setPosition({0, 0.5f, 0});
    step(50, 0.02f); // settles on its wheels
    WheelCollider& fl = wheelAt("FL");
    auto* model = find("Bot/FL/Model")->getComponent<wheelAlign>();
    ASSERT_TRUE(fl.isGrounded());
    EXPECT_EQ(model->wheelStartPos.y, 0);

    // 60 rpm with a 0.02 s step: 7.2 degrees a step, steering about the vertical.
    const float before = model->rotation;
    fl.setRpm(60);
    fl.steerAngle = 12;
    model->wheelToCol();
    EXPECT_NEAR(model->rotation - before, 7.2f, 1e-3f);
    EXPECT_NEAR(model->transform().localEulerAngles().y, 12, 1e-2f);
    // On the ground the model's centre is one radius above the contact point.
    eng::WheelHit hit;
    ASSERT_TRUE(fl.getGroundHit(hit));
    EXPECT_NEAR((model->transform().position() - hit.point).dot(object->transform().up()), 0.4f,
                1e-3f);

    // In the air it hangs 0.1 m below where it was made.
    object->transform().setPosition({0, 30, 0});
    object->getComponent<eng::RigidBody>()->stop();
    step(2, 0.02f); // the first step still sees the contact from before the move
    ASSERT_FALSE(fl.isGrounded());
    EXPECT_NEAR(model->transform().localPosition().y, -0.1f, 1e-5f);
    // The spin stays in [0, 360).
    fl.setRpm(-60 * 50);
    model->wheelToCol();
    EXPECT_GE(model->rotation, 0);
    EXPECT_LT(model->rotation, 360);
}

} // namespace
