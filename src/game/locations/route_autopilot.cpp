#include "game/locations/route_autopilot.h"

#include "game/locations/location_builder.h"
#include "platform/data/component_registry.h"
#include "platform/data/fields.h"
#include "platform/input/input.h"
#include "platform/packages/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace offroad {

using namespace eng;

namespace {

constexpr float kSpacing = 2; // metres between route points

float headingOf(Vec3 d) {
    return std::atan2(d.x, d.z) * kRad2Deg;
}

} // namespace

void RouteAutopilot::describe(Fields<RouteAutopilot>& f) {
    f.field("lookAhead", &RouteAutopilot::lookAhead)
        .field("lookAheadTime", &RouteAutopilot::lookAheadTime)
        .field("cruiseSpeed", &RouteAutopilot::cruiseSpeed)
        .field("lateralAcceleration", &RouteAutopilot::lateralAcceleration)
        .field("braking", &RouteAutopilot::braking)
        .field("downhillSpeed", &RouteAutopilot::downhillSpeed)
        .field("climbGrade", &RouteAutopilot::climbGrade)
        .field("routeIndex", &RouteAutopilot::routeIndex)
        .field("targetSpeed", &RouteAutopilot::targetSpeed)
        .field("recoveries", &RouteAutopilot::recoveries);
}

void RouteAutopilot::onStart() {
    location_.reset(engine().findComponent<LocationBuilder>());
    planSpeeds();
}

// Per route point: the speed the bend and grade allow, then lowered so that every
// later limit can be met by braking at `braking` m/s².
void RouteAutopilot::planSpeeds() {
    speedLimit_.clear();
    grade_.clear();
    if (!location_) return;
    const auto& r = location_->location().route;
    const size_t n = r.size();
    if (n < 8) return;
    speedLimit_.assign(n, cruiseSpeed);
    grade_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        size_t a = i >= 4 ? i - 4 : 0, b = std::min(n - 1, i + 4);
        size_t a2 = i >= 1 ? i - 1 : 0, b2 = std::min(n - 1, i + 1);
        float turn = std::fabs(deltaAngle(headingOf(r[a2] - r[a]), headingOf(r[b] - r[b2])));
        float arc = std::max(1.0f, (b - a) * kSpacing * 0.5f + kSpacing);
        float curvature = turn * kDeg2Rad / arc; // 1/m
        float v = curvature > 1e-4f ? std::sqrt(lateralAcceleration / curvature) : cruiseSpeed;
        size_t c = std::min(n - 1, i + 5);
        float run = std::max(1.0f, (c - i) * kSpacing);
        float slope = std::atan2(r[c].y - r[i].y, run) * kRad2Deg;
        grade_[i] = slope;
        // Steep descents are taken slowly: the jeep must not run away on them.
        if (slope < -6) v = std::min(v, lerp(cruiseSpeed, downhillSpeed, (-slope - 6) / 10));
        speedLimit_[i] = std::clamp(v, 5.0f, cruiseSpeed);
    }
    // Mud and snow zones, and a few metres before them: low range through them.
    heavyGround_.assign(n, false);
    for (const Zone& z : location_->location().zones) {
        if (z.tag != "mud" && z.tag != "snow") continue;
        float yaw = z.yaw * kDeg2Rad, c = std::cos(yaw), s = std::sin(yaw);
        for (size_t i = 0; i < n; ++i) {
            Vec3 p = r[i] - z.center;
            float lx = p.x * c - p.z * s, lz = p.x * s + p.z * c;
            if (std::fabs(lx) < z.size.x * 0.5f && std::fabs(lz) < z.size.z * 0.5f + 4)
                heavyGround_[i] = true;
        }
    }
    // Braking for what comes: downhill the slope takes some of the brakes' work.
    for (size_t i = n - 1; i > 0; --i) {
        float decel = std::max(0.8f, braking + 9.81f * std::sin(grade_[i - 1] * kDeg2Rad));
        speedLimit_[i - 1] = std::min(
            speedLimit_[i - 1], std::sqrt(speedLimit_[i] * speedLimit_[i] + 2 * decel * kSpacing));
    }
}

VehicleController* RouteAutopilot::vehicle() {
    if (!vehicle_) vehicle_.reset(engine().findComponent<VehicleController>());
    return vehicle_.get();
}

void RouteAutopilot::onPhysicsStep() {
    VehicleController* v = vehicle();
    if (!v || !location_ || speedLimit_.empty()) return;
    const auto& route = location_->location().route;
    const Transform& jeep = v->transform();
    // Route points are local to the location's object.
    const Vec3 pos = location_->transform().inverseTransformPoint(jeep.position());
    const float dt = time().fixedDeltaTime;
    const float speed = std::fabs(v->speedKmh()) / 3.6f;

    // Progress: the nearest point a little behind to well ahead of the last one; once
    // thrown off the track, the nearest over a wider stretch, to find the way back.
    const int n = static_cast<int>(route.size());
    // A start from scene data off either end of the route would be read as it stands.
    routeIndex = std::clamp(routeIndex, 0, n - 1);
    auto nearest = [&](int from, int to, float& d2out) {
        int best = routeIndex;
        d2out = std::numeric_limits<float>::max();
        for (int i = std::max(0, from); i < std::min(n, to); ++i) {
            float dx = route[i].x - pos.x, dz = route[i].z - pos.z;
            float d2 = dx * dx + dz * dz;
            if (d2 < d2out) d2out = d2, best = i;
        }
        return best;
    };
    float bestDist = 0;
    int best = nearest(routeIndex - 10, routeIndex + 40, bestDist);
    if (bestDist > 10 * 10) best = nearest(routeIndex - 40, routeIndex + 150, bestDist);
    routeIndex = best;

    // Pure pursuit towards a point on the centre line ahead. Off the track it aims
    // further ahead after every failed try, to meet a bank at a kinder angle.
    const float offLine = std::sqrt(bestDist);
    if (offLine < 3) extraReach_ = 0;
    const float reach = lookAhead + speed * lookAheadTime + extraReach_;
    const int aim = std::min(n - 1, routeIndex + static_cast<int>(reach / kSpacing) + 1);
    const Vec3 target = location_->transform().transformPoint(route[aim]);
    const Vec3 local = jeep.inverseTransformPoint(target);
    const float dist2 = std::max(local.x * local.x + local.z * local.z, 1.0f);
    const float curvature = 2 * local.x / dist2;
    const float wheelbase = 2.6f;
    const float fade = clamp01(speed * 3.6f / std::max(v->steerFadeSpeed, 1.0f));
    const float lock = lerp(v->maxSteerAngle, v->highSpeedSteerAngle, fade);
    float steer =
        clamp(std::atan(curvature * wheelbase) * kRad2Deg / std::max(lock, 1.0f), -1.0f, 1.0f);
    if (local.z < 0) steer = local.x >= 0 ? 1.0f : -1.0f; // the aim is behind: turn round

    targetSpeed = speedLimit_[routeIndex];
    // Far off the line: slow down to get back on it.
    if (offLine > 4) targetSpeed = std::min(targetSpeed, std::max(6.0f, 14 - offLine));

    float pedal = clamp((targetSpeed - speed) * 0.6f + 0.25f, -1.0f, 1.0f);
    if (pedal < 0 && speed < 3) pedal = 0; // braking at a crawl would put it in reverse

    // Low range for steep climbs (planned, or found: the nose up off the track) and
    // for mud and snow, taken slowly; high range again once the going is easy.
    float climb = 0;
    bool heavy = false;
    for (int i = routeIndex; i < std::min(n, routeIndex + 12); ++i) {
        climb = std::max(climb, grade_[i]);
        heavy = heavy || heavyGround_[i];
    }
    climb = std::max(climb, std::asin(clamp(jeep.forward().y, -1.0f, 1.0f)) * kRad2Deg);
    const float now = time().time;
    if (now - lastShift_ > 2) {
        if (!low_ && (climb > climbGrade || heavy) && speed < 9)
            setLowRange(true);
        else if (low_ && !heavy && climb < climbGrade - 4 && speed > 7)
            setLowRange(false);
    }

    // Recovery: back out when stuck with the throttle open, right the jeep when it lies over.
    if (v->canControl) {
        if (jeep.up().y < 0.35f)
            upsideDownFor_ += dt;
        else
            upsideDownFor_ = 0;
        if (upsideDownFor_ > 1.5f) {
            v->ResetOnWheels();
            upsideDownFor_ = 0;
            ++recoveries;
        }
        if (reverseFor_ > 0) {
            reverseFor_ -= dt;
            hold(-steer, -1);
            return;
        }
        if (pedal > 0.5f && speed < 0.6f)
            stuckFor_ += dt;
        else
            stuckFor_ = std::max(0.0f, stuckFor_ - dt);
        if (stuckFor_ > 2.5f) {
            stuckFor_ = 0;
            reverseFor_ = 1.6f;
            ++recoveries;
            if (offLine > 6) extraReach_ = std::min(extraReach_ + 12.0f, 60.0f);
        }
    }
    hold(steer, pedal);
}

void RouteAutopilot::setLowRange(bool low) {
    lastShift_ = time().time;
    low_ = low;
    // Through the race controller's lever when there is one, so the HUD shows it.
    Object* race = engine().find("mainSceneObject");
    ComponentRegistry& reg = ComponentRegistry::instance();
    Component* c = race ? reg.componentOf(*race, "mainSceneScript") : nullptr;
    const ClassInfo* info = c ? reg.classOf(*c) : nullptr;
    const FieldInfo* isLow = info ? info->field("isLow") : nullptr;
    const OperationInfo* shift = info ? info->operation("LeaverShift") : nullptr;
    if (isLow && shift) {
        if ((isLow->text(*c) == "true") != low) shift->call(*c, {});
        return;
    }
    if (VehicleController* v = vehicle()) v->lowRangeMultiplier = low ? 2.0f : 1.0f;
}

void RouteAutopilot::hold(float horizontal, float vertical) {
    if (Input* in = Input::of(engine())) {
        in->overrideAxis("Horizontal", horizontal);
        in->overrideAxis("Vertical", vertical);
    }
}

void RouteAutopilot::onDisable() {
    if (Input* in = Input::of(engine())) {
        in->overrideAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
        in->overrideAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
    }
}

} // namespace offroad
