/*
 * Drives a bot in four stages per physics step: choosing steering and torque demands from the
 * waypoint, running the gearbox, estimating speed and grip, and writing the wheels. The stages
 * pass their results on through the member fields, so their order matters. The route stage and the
 * gearbox read the speeds left by the previous step, since these are refreshed only in the third
 * stage. Stuck detection and gear changes also keep timers in fixed physics time across steps.
 */
#include "vehicles/car_bot_script.h"

#include "platform/audio/audio_source.h"
#include "platform/data/fields.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/screen.h"
#include "vehicles/way_point_script.h"

#include <algorithm>
#include <cmath>

namespace offroad {

using eng::Vec3;
using eng::WheelCollider;

namespace {

// Closest a waypoint counts for the braking demand -1 / distance: nearer than a
// centimetre the demand stays at -100 instead of growing without bound.
constexpr float kNearestWaypoint = 0.01f; // m

// The sine of the bearing to a point in the bot's frame; a point at the bot
// itself counts as straight ahead.
float sineOfBearing(Vec3 p) {
    float d = p.magnitude();
    return d > 0 ? p.x / d : 0.0f;
}

float clampTo(float x, float lo, float hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}

// Skips empty references. Callers that divide by wColDrive.size() still count such entries, so an
// empty one averages in as a wheel at 0 rpm.
template <class F>
void forEachWheel(const std::vector<eng::Ref<WheelCollider>>& wheels, F&& f) {
    for (const auto& w : wheels)
        if (WheelCollider* c = w.get()) f(*c);
}

} // namespace

void carBotScript::describe(eng::Fields<carBotScript>& f) {
    f.field("wColDrive", &carBotScript::wColDrive)
        .field("wColSteer", &carBotScript::wColSteer)
        .field("wColAll", &carBotScript::wColAll)
        .field("COM", &carBotScript::COM)
        .field("PoV", &carBotScript::PoV)
        .field("target", &carBotScript::target)
        .field("currentWaypoint", &carBotScript::currentWaypoint)
        .field("lap", &carBotScript::lap)
        .field("randomTargets", &carBotScript::randomTargets)
        .field("randomTarget", &carBotScript::randomTarget)
        .field("RelativeWaypointPosition", &carBotScript::RelativeWaypointPosition)
        .field("waypointDistance", &carBotScript::waypointDistance)
        .field("inputSteer", &carBotScript::inputSteer)
        .field("inputTorque", &carBotScript::inputTorque)
        .field("maxBrake", &carBotScript::maxBrake)
        .field("minBrake", &carBotScript::minBrake)
        .field("isStop", &carBotScript::isStop)
        .field("stopTime", &carBotScript::stopTime)
        .field("stopCount", &carBotScript::stopCount)
        .field("isRear", &carBotScript::isRear)
        .field("rearCount", &carBotScript::rearCount)
        .field("hitPoints", &carBotScript::hitPoints)
        .field("isAlife", &carBotScript::isAlife)
        .field("gearRatio", &carBotScript::gearRatio)
        .field("currentGear", &carBotScript::currentGear)
        .field("engineRPM", &carBotScript::engineRPM)
        .field("maxEngineRPM", &carBotScript::maxEngineRPM)
        .field("minEngineRPM", &carBotScript::minEngineRPM)
        .field("xxEngineRPM", &carBotScript::xxEngineRPM)
        .field("maxEngineTorque", &carBotScript::maxEngineTorque)
        .field("minEngineTorque", &carBotScript::minEngineTorque)
        .field("engineTorque", &carBotScript::engineTorque)
        .field("shiftDelay", &carBotScript::shiftDelay)
        .field("carSpeedKPH", &carBotScript::carSpeedKPH)
        .field("sqrVelx", &carBotScript::sqrVelx)
        .field("sqrvelz", &carBotScript::sqrvelz)
        .field("steer", &carBotScript::steer)
        .field("maxSteer", &carBotScript::maxSteer)
        .field("minSteer", &carBotScript::minSteer)
        .field("frictionForwardExtremumValue", &carBotScript::frictionForwardExtremumValue)
        .field("frictionForwardMinValue", &carBotScript::frictionForwardMinValue)
        .field("frictionSidewaysExtremumValue", &carBotScript::frictionSidewaysExtremumValue)
        .field("frictionSidewaysMinValue", &carBotScript::frictionSidewaysMinValue);
    // A bot cannot drive without gears or driven wheels: scene data must give them.
    f.require(
         "gearRatio",
         [](const carBotScript& c) {
             // The empty test is needed because none_of is true for an empty list. A zero ratio
             // must be refused because the speed estimate and the wheel limit divide by it.
             return !c.gearRatio.empty() &&
                    std::none_of(c.gearRatio.begin(), c.gearRatio.end(),
                                 [](float r) { return r == 0 || !std::isfinite(r); });
         },
         "at least one gear ratio, none of them zero")
        .require(
            "wColDrive", [](const carBotScript& c) { return !c.wColDrive.empty(); },
            "at least one driven wheel collider");
    f.operation("ifAlife", &carBotScript::ifAlife)
        .operation("SetPoVOrientation", &carBotScript::SetPoVOrientation)
        .operation("ShiftGears", &carBotScript::ShiftGears)
        .operation("CalculateStiffness", &carBotScript::CalculateStiffness)
        .operation("SetupWheelFrictionCurve", &carBotScript::SetupWheelFrictionCurve);
}

void carBotScript::onCreate() {
    body_ = object().getComponent<eng::RigidBody>();
    engineSound_ = object().getComponent<eng::AudioSource>();
    if (body_ && COM) body_->setCenterOfMass(COM->localPosition());
    if (eng::Screen* screen = eng::Screen::of(engine()))
        screen->sleepTimeout = eng::Screen::kNeverSleep;
    // Needed before the first step: CalculateStiffness later rewrites the curves' values but not
    // their slips or stiffness.
    SetupWheelFrictionCurve();
}

void carBotScript::onPhysicsStep() {
    if (!canDrive()) return; // a set-up error, reported when the scene loaded
    if (randomTargets)
        followRandomWalk();
    else
        followFixedRoute();
    // Must precede CalculateStiffness, which derives the road speed from the engineRPM computed
    // here.
    ShiftGears();
    CalculateStiffness();
    writeWheels();
}

// Guards the gearRatio index and the divisions by the ratio and by the driven wheel count.
// ShiftGears and CalculateStiffness repeat the check because they can also be called as
// operations, outside the physics step.
bool carBotScript::canDrive() const {
    return !wColDrive.empty() && currentGear >= 0 &&
           currentGear < static_cast<int>(gearRatio.size()) && gearRatio[currentGear] != 0;
}

// ---- route following

void carBotScript::followFixedRoute() {
    if (target.empty()) return;
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(target.size()))
        currentWaypoint = 0;
    // An empty entry leaves the demands of the last step in force and the index where it is.
    if (eng::Object* w = target[currentWaypoint].get()) driveTowards(*w, false);
}

void carBotScript::followRandomWalk() {
    if (eng::Object* w = randomTarget.get()) driveTowards(*w, true);
}

void carBotScript::driveTowards(eng::Object& w, bool randomWalk) {
    const Vec3 me = transform().position();
    // While backing away the aim is not refreshed, so the steering set by stuckAndReverse holds
    // for the whole manoeuvre.
    if (!isRear) {
        Vec3 at = w.transform().position();
        // Taking the bot's own height keeps a raised marker from looking farther away. For a level
        // bot at unit scale, a waypoint 3 m to the right, 4 m ahead and 10 m up gives a distance
        // of 5 and a steering demand of 3 / 5 = 0.6.
        RelativeWaypointPosition = transform().inverseTransformPoint({at.x, me.y, at.z});
        inputSteer = sineOfBearing(RelativeWaypointPosition);
        // Half throttle, except when the waypoint lies exactly to the side, where the sine is 1 or
        // -1 and the bot coasts.
        inputTorque = std::fabs(inputSteer) < 1 ? 0.5f : 0.0f;
    }
    const float dist = RelativeWaypointPosition.magnitude();

    // Waypoint switch.
    eng::Object* next = &w;
    if (dist < 5) {
        if (!randomWalk) {
            if (++currentWaypoint >= static_cast<int>(target.size())) {
                currentWaypoint = 0;
                ++lap;
            }
            next = target[currentWaypoint].get();
        } else {
            auto* here = w.getComponent<wayPointScript>();
            if (here && !here->nextTargets.empty()) {
                // The upper bound is exclusive, so each successor can be drawn.
                int k = engine().random().range(0, static_cast<int>(here->nextTargets.size()));
                randomTarget = here->nextTargets[k];
                next = randomTarget.get();
            } else {
                inputTorque = -1; // a dead end: stop, and reverse once standing
            }
        }
    }

    // Speed limit near the (new) waypoint: brake harder the nearer it is.
    const wayPointScript* limit = next ? next->getComponent<wayPointScript>() : nullptr;
    // The limit is compared with a squared speed, so a value of 100 means 10 m/s. After a switch
    // it is the new waypoint's limit, while dist still measures to the old one. At 4 m the demand
    // is -0.25, which at the default maxBrake is 1250 N·m per wheel.
    if (dist < 15 && limit && sqrvelz > limit->speed)
        inputTorque = -1 / std::max(dist, kNearestWaypoint);

    // Comes after the aim and the speed limit so that the demand to reverse replaces theirs.
    stuckAndReverse(time().fixedTime);

    // Unlike dist, this includes the height difference and refers to the new waypoint after a
    // switch.
    if (next) waypointDistance = (me - next->transform().position()).magnitude();
}

// Below 1 m/s forward or backward a timer runs. With the defaults, a bot first slow at 10 s starts
// reversing just after 12 s and stops reversing just after 13 s. Clearing isStop at the end makes
// a bot that is still stuck wait the full stopCount again before its next attempt.
void carBotScript::stuckAndReverse(float now) {
    if (sqrvelz >= 1) {
        stopTime = now;
        isStop = false;
    } else if (!isStop) {
        isStop = true;
        stopTime = now;
    } else if (now - stopTime > stopCount && !isRear) {
        inputTorque = -1;
        // Opposite lock, because a car rolling backward with its wheels turned left swings its
        // nose to the right, towards a waypoint on that side.
        inputSteer = -sineOfBearing(RelativeWaypointPosition);
        isRear = true;
        rearTime = now;
    }
    if (isRear && now - rearTime > rearCount) {
        isRear = false;
        isStop = false;
    }
}

// ---- engine and gearbox

void carBotScript::ShiftGears() {
    if (!canDrive()) return;
    const float now = time().fixedTime;
    const float n = static_cast<float>(wColDrive.size());
    float wheelRpm = 0;
    forEachWheel(wColDrive, [&](WheelCollider& w) { wheelRpm += w.rpm(); });
    // Driven wheels averaging 500 rpm in a gear of ratio 5 give 2500 rpm.
    engineRPM = wheelRpm / n * gearRatio[currentGear];

    if (engineSound_)
        engineSound_->pitch =
            std::fabs(engineRPM) < xxEngineRPM ? 0.3f : std::fabs(engineRPM / maxEngineRPM);

    if (engineRPM > maxEngineRPM) {
        if (currentGear >= static_cast<int>(gearRatio.size()) - 1) {
            engineTorque = 0.01f; // over-revving in top gear: nothing more this step
            // Leaving here also skips the timers below, so a pending neutral or shift bar lasts at
            // least until the revs drop back to the limit.
            return;
        }
        // An upward change bars the downward one for deltaTimeShift, as the revs it takes away
        // could otherwise shift straight back. At 5100 rpm, going from ratio 4 to 2 gives 2550,
        // already under the default minEngineRPM of 2850.
        if (canShiftUp) {
            ++currentGear;
            isNeutral = true;
            canShiftDown = false;
            startTimeShiftDown = now;
            startTimeShiftDelay = now;
        }
    } else if (engineRPM < minEngineRPM && currentGear > 0 && canShiftDown) {
        --currentGear;
        isNeutral = true;
        canShiftUp = false;
        startTimeShiftUp = now;
        startTimeShiftDelay = now;
    }

    // Torque rises linearly between the two speeds: with the defaults, 2850 rpm is halfway and
    // gives 250 + 250 * 2150 / 4300 = 375 N·m. engineRPM is still that of the old gear in a step
    // that shifts.
    if (engineRPM > xxEngineRPM && std::fabs(engineRPM) < maxEngineRPM)
        engineTorque = isNeutral ? 0.01f
                                 : minEngineTorque + (maxEngineTorque - minEngineTorque) *
                                                         (engineRPM - xxEngineRPM) /
                                                         (maxEngineRPM - xxEngineRPM);
    else
        engineTorque = minEngineTorque;
    if (carSpeedKPH < -40) engineTorque = 0; // rolling backward fast: no drive

    if (now > startTimeShiftUp + deltaTimeShift) canShiftUp = true;
    if (now > startTimeShiftDown + deltaTimeShift) canShiftDown = true;
    if (now > startTimeShiftDelay + shiftDelay) isNeutral = false;

    // Placed last to override the choices above, both when a shift up is barred or has just
    // happened and when the wheels spin backward past the limit.
    if (std::fabs(engineRPM) > maxEngineRPM) engineTorque = 0.01f;
}

// ---- speed, steering limit and grip

void carBotScript::CalculateStiffness() {
    if (!canDrive()) return;
    const float r = gearRatio[currentGear];
    // The first driven wheel's radius stands for them all; an empty first entry makes the speed
    // read 0.
    WheelCollider* first = wColDrive.front().get();
    const float radius = first ? first->radius : 0.0f;

    Vec3 v = body_ ? transform().inverseTransformDirection(body_->velocity()) : Vec3{};
    sqrVelx = v.x * v.x;
    sqrvelz = v.z * v.z;
    // Without a gear change this step, dividing by r gives back the average wheel rpm. At 500 rpm
    // and a 0.4 m radius that is about 75 km/h. It follows wheel spin and lock-up, unlike sqrvelz,
    // which comes from the body.
    carSpeedKPH = engineRPM / r * radius * 2 * 3.14f * 60 / 1000;

    // With the defaults the limit is 20 degrees at 60 km/h and stays at 10 from 90 km/h up.
    steer = std::fabs(carSpeedKPH) > 10 ? maxSteer - std::fabs(carSpeedKPH / 3) : maxSteer;
    if (steer < minSteer) steer = minSteer;

    const float se = frictionSidewaysExtremumValue;
    if (std::fabs(carSpeedKPH) < 5 && inputTorque == 0) {
        wfcS.extremumValue = 1500; // standing, not asked to move: hold hard
        wfcS.asymptoteValue = 750;
    } else {
        // Sliding costs grip: with the defaults, 10 m/s sideways leaves 300 - 100 = 200 at the
        // extremum and 100 at the asymptote.
        wfcS.extremumValue = clampTo(se - sqrVelx, 0, se);
        wfcS.asymptoteValue = clampTo(se / 2 - sqrVelx / 2, 0, se / 2);
    }
    const float fe = frictionForwardExtremumValue, fm = frictionForwardMinValue;
    if (sqrvelz < 1 && inputTorque == 0) {
        wfcF.extremumValue = 2500;
        wfcF.asymptoteValue = 1250;
    } else {
        // Forward grip falls three times as fast: 5 m/s gives 300 - 75 = 225, and the floor of 100
        // is reached a little above 8 m/s.
        wfcF.extremumValue = clampTo(fe - 3 * sqrvelz, fm, fe);
        wfcF.asymptoteValue = clampTo(fe / 2 - 3 * sqrvelz / 2, fm / 2, fe / 2);
    }
    const float sm = frictionSidewaysMinValue;
    if (wfcS.extremumValue < sm) wfcS.extremumValue = sm;
    if (wfcS.asymptoteValue < sm / 2) wfcS.asymptoteValue = sm / 2;

    forEachWheel(wColDrive, [&](WheelCollider& w) {
        w.forwardFriction = wfcF;
        w.sidewaysFriction = wfcS;
    });
    forEachWheel(wColSteer, [&](WheelCollider& w) {
        w.sidewaysFriction = wfcS;
        w.forwardFriction = wfcF;
    });
}

void carBotScript::SetupWheelFrictionCurve() {
    wfcF = {};
    wfcF.extremumSlip = 1;
    wfcF.extremumValue = 300;
    wfcF.asymptoteSlip = 2;
    wfcF.asymptoteValue = 150;
    // Copied before the stiffness is set, so both curves share their slips and starting values but
    // not their stiffness.
    wfcS = wfcF;
    wfcF.stiffness = 0.99f;
    wfcS.stiffness = 1.0f;
}

// ---- the wheels

void carBotScript::writeWheels() {
    if (!isAlife) return;
    const float r = gearRatio[currentGear];
    forEachWheel(wColSteer, [&](WheelCollider& w) { w.steerAngle = inputSteer * steer; });
    const float n = static_cast<float>(wColDrive.size());
    forEachWheel(wColDrive, [&](WheelCollider& w) {
        // The demand's sign sets the direction. With 375 N·m, ratio 4, demand 0.5 and four driven
        // wheels, each gets 187.5 N·m.
        w.motorTorque = engineTorque * r * inputTorque / n;
        // A wheel spinning past what the engine allows in this gear is locked.
        w.brakeTorque = w.rpm() > maxEngineRPM / r + 500 ? 1e9f : minBrake;
    });
    // Runs after the driven wheels' pass, so it decides the brake torque of a wheel in both lists.
    // A demand against the rolling direction cuts the motor and brakes; one along it, or from
    // standstill, releases the brake and keeps the motor torque. A negative demand therefore
    // brakes first and then reverses.
    forEachWheel(wColAll, [&](WheelCollider& w) {
        if (inputTorque < 0) {
            if (carSpeedKPH > 0) {
                w.motorTorque = 0;
                w.brakeTorque = maxBrake * std::fabs(inputTorque);
            } else {
                w.brakeTorque = 0;
            }
        }
        if (inputTorque > 0) {
            if (carSpeedKPH < 0) {
                w.motorTorque = 0;
                w.brakeTorque = maxBrake * std::fabs(inputTorque);
            } else {
                w.brakeTorque = 0;
            }
        }
        if (inputTorque == 0) w.brakeTorque = minBrake;
    });
}

// ---- operations

void carBotScript::ifAlife() {
    // Exactly 0 still counts as alive. Resetting to -1 keeps later damage from piling up.
    if (hitPoints < 0) {
        isAlife = false;
        hitPoints = -1;
    }
}

void carBotScript::SetPoVOrientation() {
    if (PoV) PoV->setLocalRotation(eng::Quat::euler(0, carSpeedKPH < 0 ? 180.0f : 0.0f, 0));
}

} // namespace offroad
