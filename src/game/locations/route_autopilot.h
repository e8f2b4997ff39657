#pragma once

#include "platform/core/engine.h"

#include <vector>

namespace eng {
template <class C>
class Fields;
class VehicleController;
} // namespace eng

namespace offroad {

class LocationBuilder;

// Drives the player's jeep along the location's track by holding the
// "Horizontal" and "Vertical" input axes, as a player on the keyboard would:
// pure-pursuit steering on the centre line, a speed held for the bends and grades
// ahead (with room to brake for them), low range on steep climbs through the race
// controller's lever, and backing out when stuck. For tests, benchmarks and the
// location pictures.
class RouteAutopilot : public eng::Component {
public:
    static void describe(eng::Fields<RouteAutopilot>& f);

    float lookAhead = 7;              // metres of look-ahead standing still
    float lookAheadTime = 0.55f;      // seconds: more look-ahead per m/s of speed
    float cruiseSpeed = 24;           // m/s on straight, level track
    float lateralAcceleration = 3.5f; // m/s² allowed in bends
    float braking = 2.5f;             // m/s² of planned slowing for what is ahead
    float downhillSpeed = 9;          // m/s on the steepest descents
    float climbGrade = 10;            // degrees of climb ahead that call for low range

    // ---- state (tests read these)
    int routeIndex = 0;    // nearest centre-line point
    float targetSpeed = 0; // m/s wanted now
    int recoveries = 0;    // times it backed out or put the jeep back on its wheels

    void onStart() override;
    void onPhysicsStep() override;
    void onDisable() override;

private:
    void planSpeeds();
    eng::VehicleController* vehicle();
    void setLowRange(bool low);
    void hold(float horizontal, float vertical);

    eng::Ref<LocationBuilder> location_;
    eng::Ref<eng::VehicleController> vehicle_;
    std::vector<float> speedLimit_; // m/s per route point, braking included
    std::vector<float> grade_;      // degrees of climb ahead per route point
    std::vector<bool> heavyGround_; // per route point: in or just before a mud or snow zone
    float stuckFor_ = 0;            // seconds with the throttle open and no progress
    float reverseFor_ = 0;          // seconds left of backing out
    float upsideDownFor_ = 0;       // seconds lying on its side or roof
    float lastShift_ = -10;         // time of the last range change, s
    float extraReach_ = 0;          // metres of look-ahead added while finding the way back
    bool low_ = false;
};

} // namespace offroad
