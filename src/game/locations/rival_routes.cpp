#include "game/locations/rival_routes.h"

#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace offroad {

using namespace eng;

namespace {

constexpr float kSpacing = 2;      // metres between centre-line points
constexpr int kEvery = 6;          // centre-line points between waypoints (12 m)
constexpr float kLane = 2.0f;      // metres right of the centre line
constexpr float kCruise = 19;      // m/s on straight, level track
constexpr float kSlowest = 5;      // m/s: slower than this a rival would bog down in mud
constexpr float kLateral = 3.2f;   // m/s² allowed in bends on grass
constexpr float kGrassGrip = 0.8f; // the ground these figures are for
constexpr float kBraking = 2.2f;   // m/s² of planned slowing
constexpr float kGather = 1.5f;    // m/s² of planned speeding up
constexpr float kDownhill = 8;     // m/s on the steepest descents
constexpr float kLoopSpeed = 4.5f; // m/s round a track end's loop
// The first rival starts on its lane this many centre-line points (2 m each) along
// the track: past the start gate, whose posts it hit from beside the player's jeep.
constexpr size_t kFirstStart = 10;
constexpr float kHeavySpeed = 8; // m/s on mud, snow and ice ground
// m/s in and just around mud and snow zones, whose drag holds the player's jeep to a
// crawl there; rivals have no such drag and at 8 m/s left the player far behind on
// muddy locations. Above the 1 m/s of the stuck rule, so they keep going.
constexpr float kZoneSpeed = 4.5f;
constexpr size_t kStartTrim = 20; // centre-line points between the spawn and the start loop
// Centre-line points between a far loop and the track's end: the loop, 10 m long and
// 4.3 m to either side, stays short of the finish gate (10 m from the end), whose
// posts it caught.
constexpr size_t kEndTrim = 12;
// The rival jeeps' steering: the limit is kMaxSteer up to 10 km/h, then falls by
// 1 degree per 3 km/h down to kMinSteer; wheels kWheelbase apart.
constexpr float kWheelbase = 2.4f; // m
constexpr float kMaxSteer = 40;    // degrees
constexpr float kMinSteer = 10;    // degrees
constexpr float kSwitch = 5;       // m: a rival drives to the next waypoint this near its own
// m/s² sideways a rival's tyres hold in a tight turn on grass: at full lock round a
// track end's loop a rival held about 3, its driven wheels spinning; faster, rivals
// ran wide past the loop's last waypoint and off the track.
constexpr float kTurnGrip = 3.0f;
constexpr float kTurnSlowest = 3; // m/s: no turn is planned slower (the stuck rule is at 1)
// Grip of mud (0.55) and snow (0.4) ground, for turns on it or off the track onto it.
constexpr float kHeavyGrip = 0.45f;

float headingOf(Vec3 d) {
    return std::atan2(d.x, d.z) * kRad2Deg;
}

Vec3 rightOf(Vec3 forward) {
    return Vec3{forward.z, 0, -forward.x};
}

Vec3 flat(Vec3 v) {
    Vec3 f{v.x, 0, v.z};
    float m = f.magnitude();
    return m > 1e-6f ? f * (1 / m) : Vec3{0, 0, 1};
}

// Waypoints along one lane of a centre line, in the driving order of `line`.
struct Lane {
    std::vector<int> nodes;    // indices into the plan's waypoints
    std::vector<size_t> along; // the centre-line point of each node, in `line`'s order
};

class Planner {
public:
    Planner(const GeneratedLocation& g, RivalPlan& plan, float trackGrip)
        : g_(g), plan_(plan), trackGrip_(trackGrip) {}

    int add(Vec3 p, float speed) {
        p.y = g_.heightAt(p.x, p.z);
        plan_.waypoints.push_back({p, speed, {}, false});
        grips_.push_back(turnGrip(p));
        return static_cast<int>(plan_.waypoints.size()) - 1;
    }

    // The lane from centre-line point `from` to `to` points before the end.
    Lane lane(const std::vector<Vec3>& line, size_t from, size_t to) {
        Lane out;
        if (line.size() < from + to + 2 * kEvery) return out;
        const std::vector<Vec3> part(line.begin() + from, line.end() - to);
        const size_t n = part.size();
        // Every lane starts out of a loop or a junction and ends in a loop or a
        // dead end: slow at both ends.
        std::vector<float> v = rivalSpeedProfile(part, kLoopSpeed, kLoopSpeed, trackGrip_);
        // Mud, snow and ice are taken slowly (and braked for before).
        bool heavy = false;
        for (size_t i = 0; i < n; ++i)
            if (onHeavyGround(part[i])) {
                v[i] = std::min(v[i], inZone(part[i]) ? kZoneSpeed : kHeavySpeed);
                heavy = true;
            }
        if (heavy)
            for (size_t i = n - 1; i > 0; --i)
                v[i - 1] = std::min(v[i - 1], std::sqrt(v[i] * v[i] + 2 * kBraking * kSpacing));
        for (size_t i = 0; i < n; i += kEvery) {
            Vec3 f = flat(part[std::min(n - 1, i + 1)] - part[i > 0 ? i - 1 : 0]);
            // The limit for the 15 m before the waypoint and a little after it.
            float lim = 1e9f;
            for (size_t k = i > 7 ? i - 7 : 0; k < std::min(n, i + 3); ++k)
                lim = std::min(lim, v[k]);
            out.nodes.push_back(add(part[i] + rightOf(f) * kLane, lim * lim));
            out.along.push_back(from + i);
        }
        return out;
    }

    // The sideways hold, m/s², a rival turns with at p: its tyres' on the ground there.
    float turnGrip(Vec3 p) const {
        const float grip = onHeavyGround(p) ? std::min(trackGrip_, kHeavyGrip) : trackGrip_;
        return kTurnGrip * std::clamp(grip / kGrassGrip, 0.5f, 1.2f);
    }

    // In or within 2 m of a mud or snow zone.
    bool inZone(Vec3 p) const {
        for (const Zone& z : g_.zones) {
            if (z.tag != "mud" && z.tag != "snow") continue;
            float yaw = z.yaw * kDeg2Rad, c = std::cos(yaw), s = std::sin(yaw);
            Vec3 d = p - z.center;
            float lx = d.x * c - d.z * s, lz = d.x * s + d.z * c;
            if (std::fabs(lx) < z.size.x * 0.5f + 2 && std::fabs(lz) < z.size.z * 0.5f + 2)
                return true;
        }
        return false;
    }
    // In or near a mud or snow zone, or on snow or ice.
    bool onHeavyGround(Vec3 p) const {
        const uint8_t m = g_.materialAt(p.x, p.z);
        return m == kIce || m == kSnow || m == kMud || inZone(p);
    }

    // A teardrop loop ahead of centre-line point `at` (in `line`'s driving order),
    // from its right lane onto its left one, within 11 m of it.
    std::vector<int> turnaround(const std::vector<Vec3>& line, size_t at) {
        const size_t n = line.size();
        at = std::clamp<size_t>(at, 1, n - 2);
        Vec3 f = flat(line[at + 1] - line[at - 1]);
        Vec3 end = line[at];
        Vec3 r = rightOf(f);
        // On a circle of 4.6 m, each point more than the 5 m a rival switches at
        // from the one before, the lane's last waypoint included.
        const Vec3 shape[] = {
            {4.32f, 0, 4.93f}, {2.64f, 0, 10.27f}, {-2.64f, 0, 10.27f}, {-4.32f, 0, 4.93f}};
        std::vector<int> out;
        for (Vec3 s : shape)
            out.push_back(add(end + r * s.x + f * s.z, kLoopSpeed * kLoopSpeed));
        return out;
    }

    void link(int from, int to) { plan_.waypoints[from].next.push_back(to); }
    void chain(const std::vector<int>& nodes) {
        for (size_t i = 0; i + 1 < nodes.size(); ++i)
            link(nodes[i], nodes[i + 1]);
    }

    // The sideways hold, m/s², under each waypoint.
    const std::vector<float>& grips() const { return grips_; }
    void dropAfter(size_t count) {
        plan_.waypoints.resize(count);
        grips_.resize(count);
    }

    RivalStart startAt(int node, int next) const {
        const Vec3 p = plan_.waypoints[node].position, q = plan_.waypoints[next].position;
        RivalStart s;
        s.position = {p.x, g_.heightAt(p.x, p.z) + 0.8f, p.z};
        s.yaw = headingOf(q - p);
        return s;
    }

private:
    const GeneratedLocation& g_;
    RivalPlan& plan_;
    float trackGrip_;
    std::vector<float> grips_;
};

std::vector<Vec3> reversed(const std::vector<Vec3>& line) {
    return std::vector<Vec3>(line.rbegin(), line.rend());
}

// The tightest radius, m, a rival holds at `speed` m/s: the steering limit at that
// speed, or the tyres' sideways grip, whichever gives out first.
float turningRadius(float speed, float turnGrip) {
    const float kph = speed * 3.6f;
    const float steer = std::max(kMinSteer, kph > 10 ? kMaxSteer - kph / 3 : kMaxSteer);
    return std::max(kWheelbase / std::tan(steer * kDeg2Rad), speed * speed / turnGrip);
}

} // namespace

float rivalTurnSpeed(Vec3 from, Vec3 at, Vec3 to, float turnGrip) {
    const Vec3 in = flat(at - from), out = flat(to - at);
    const float turn = std::fabs(deltaAngle(headingOf(in), headingOf(out))) * kDeg2Rad;
    // The arc that leaves the way in where the rival switches to the next waypoint,
    // kSwitch before this one, and meets the way out as far after it; on short legs
    // (a loop, a bend of turns) it has half of each, the turns before and after the rest.
    const Vec3 a{at.x - from.x, 0, at.z - from.z}, b{to.x - at.x, 0, to.z - at.z};
    const float reach = std::min({kSwitch, a.magnitude() / 2, b.magnitude() / 2});
    const float tanHalf = std::tan(turn / 2);
    const float radius = tanHalf > 1e-4f ? reach / tanHalf : 1e9f;
    float v = kCruise * 1.2f;
    while (v > kTurnSlowest && turningRadius(v, turnGrip) > radius)
        v -= 0.1f;
    return std::max(v, kTurnSlowest);
}

void limitRivalTurns(std::vector<RivalWaypoint>& w, const std::vector<float>& turnGrip,
                     float trackGrip) {
    std::vector<std::vector<int>> before(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        for (int n : w[i].next)
            before[n].push_back(static_cast<int>(i));
    // Each turn at waypoint i, from any waypoint before it to any after it (a
    // junction's sharpest), limits the speed there and towards the next waypoint,
    // which the rival brakes for while it turns. A dead end has no turn: the rival
    // backs away from it.
    std::vector<float> limit(w.size(), 1e9f);
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i].deadEnd) continue;
        for (int p : before[i])
            for (int n : w[i].next) {
                const float v = rivalTurnSpeed(w[p].position, w[i].position, w[n].position,
                                               std::min(turnGrip[i], turnGrip[n]));
                limit[i] = std::min(limit[i], v * v);
                limit[n] = std::min(limit[n], v * v);
                // A rival comes within switching distance of a waypoint this near just
                // after it turned to it (round a loop): it is still turning when it
                // drives to the one after.
                if ((w[n].position - w[i].position).magnitude() < 2 * kSwitch)
                    for (int m : w[n].next)
                        limit[m] = std::min(limit[m], v * v);
            }
    }
    for (size_t i = 0; i < w.size(); ++i)
        if (w[i].speed > 0) w[i].speed = std::min(w[i].speed, limit[i]);
    // Braking for the lowered limits: a rival arrives at each waypoint no faster
    // than it can brake, on its way to the next, down to that one's limit.
    const float braking = kBraking * std::clamp(trackGrip / kGrassGrip, 0.5f, 1.2f);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < w.size(); ++i)
            for (int n : w[i].next) {
                const Vec3 d = w[n].position - w[i].position;
                const float reachable = w[n].speed + 2 * braking * d.magnitude();
                if (w[i].speed > reachable + 1e-3f && !w[i].deadEnd) {
                    w[i].speed = reachable;
                    changed = true;
                }
            }
    }
}

std::vector<float> rivalSpeedProfile(const std::vector<Vec3>& r, float startSpeed, float endSpeed,
                                     float grip) {
    const size_t n = r.size();
    // Slippery ground: gentler bends and braking, a lower top speed.
    const float f = std::clamp(grip / kGrassGrip, 0.5f, 1.2f);
    const float cruise = kCruise * std::sqrt(f), lateral = kLateral * f, braking = kBraking * f;
    std::vector<float> v(n, cruise), grade(n, 0);
    for (size_t i = 0; i < n; ++i) {
        size_t a = i >= 4 ? i - 4 : 0, b = std::min(n - 1, i + 4);
        size_t a2 = i >= 1 ? i - 1 : 0, b2 = std::min(n - 1, i + 1);
        float turn = a2 > a && b > b2
                         ? std::fabs(deltaAngle(headingOf(r[a2] - r[a]), headingOf(r[b] - r[b2])))
                         : 0.0f;
        float arc = std::max(1.0f, (b - a) * kSpacing * 0.5f + kSpacing);
        float curvature = turn * kDeg2Rad / arc; // 1/m
        float s = curvature > 1e-4f ? std::sqrt(lateral / curvature) : cruise;
        size_t c = std::min(n - 1, i + 5);
        float run = std::max(1.0f, (c - i) * kSpacing);
        grade[i] = std::atan2(r[c].y - r[i].y, run) * kRad2Deg;
        // Steep descents slowly, so the rival does not run away on them.
        if (grade[i] < -6) s = std::min(s, lerp(cruise, kDownhill, (-grade[i] - 6) / 10));
        v[i] = std::clamp(s, kSlowest, cruise);
    }
    if (n == 0) return v;
    // Gathering speed from the start, then braking for what comes.
    v[0] = std::min(v[0], startSpeed);
    for (size_t i = 1; i < n; ++i)
        v[i] = std::min(v[i], std::sqrt(v[i - 1] * v[i - 1] + 2 * kGather * kSpacing));
    v[n - 1] = std::min(v[n - 1], endSpeed);
    for (size_t i = n - 1; i > 0; --i) {
        float decel = std::max(0.8f, braking + 9.81f * std::sin(grade[i - 1] * kDeg2Rad));
        v[i - 1] = std::min(v[i - 1], std::sqrt(v[i] * v[i] + 2 * decel * kSpacing));
    }
    return v;
}

RivalPlan planRivalRoutes(const GeneratedLocation& g, const LocationDesign& design, int rivals,
                          float trackGrip) {
    RivalPlan plan;
    if (rivals <= 0 || g.route.size() < 4 * kEvery) return plan;
    Planner p(g, plan, trackGrip);
    const std::vector<Vec3> back = reversed(g.route);
    // The loops stay on the track: the far one short of its end, the one at the
    // start beyond the start zone, clear of the player's jeep at the spawn.
    Lane out = p.lane(g.route, kStartTrim, kEndTrim);
    std::vector<int> farLoop = p.turnaround(g.route, g.route.size() - 1 - kEndTrim);
    Lane home = p.lane(back, kEndTrim, kStartTrim);
    std::vector<int> startLoop = p.turnaround(back, back.size() - 1 - kStartTrim);
    for (const std::vector<int>* part : {&out.nodes, &farLoop, &home.nodes, &startLoop})
        plan.loop.insert(plan.loop.end(), part->begin(), part->end());
    for (size_t i = 0; i < plan.loop.size(); ++i)
        p.link(plan.loop[i], plan.loop[(i + 1) % plan.loop.size()]);
    const int outCount = static_cast<int>(out.nodes.size());
    const int loopCount = static_cast<int>(plan.loop.size());
    const int homeBegin = outCount + static_cast<int>(farLoop.size());
    const int homeCount = static_cast<int>(home.nodes.size());
    plan.raceLegEnd = outCount - 1;

    if (design.sideTracks > 0 && !g.sideTracks.empty()) {
        // Random walks over every track: from a waypoint before a junction the
        // rival may turn off; the side track's way back joins the route either way.
        for (size_t s = 0; s < g.sideTracks.size(); ++s) {
            const std::vector<Vec3>& side = g.sideTracks[s];
            // Every third side track ends nowhere: a rival that goes there stops.
            const bool deadEnd = s % 3 == 1;
            const size_t before = plan.waypoints.size();
            Lane away = p.lane(side, kEvery, deadEnd ? 2 : kEndTrim);
            // A dead end has no loop: its last waypoint leads to the way back,
            // which starts on the other lane 16 m short of the track's end, so
            // the rival stops there, backs away and turns (the stuck-and-reverse
            // rule) before it drives home.
            std::vector<Vec3> sideBack = reversed(side);
            const size_t backFrom = deadEnd ? 2 + kEvery : kEndTrim;
            Lane toward = p.lane(sideBack, backFrom, 3);
            if (away.nodes.size() < 2 || toward.nodes.empty()) {
                p.dropAfter(before); // too short to drive
                continue;
            }
            p.chain(away.nodes);
            p.chain(toward.nodes);
            if (deadEnd) {
                plan.waypoints[away.nodes.back()].deadEnd = true;
                p.link(away.nodes.back(), toward.nodes.front());
                // Any speed is too fast for it: the rival brakes and backs away.
                plan.waypoints[toward.nodes.front()].speed = 0;
                // Backed away, it faces the dead end with the way home straight behind
                // it, where it does not steer (it drove on away from it): it turns
                // round towards a waypoint behind it and off to its right first.
                if (toward.nodes.size() > 1) {
                    const int from = toward.nodes.front();
                    const Vec3 at = plan.waypoints[from].position;
                    const Vec3 ahead = flat(plan.waypoints[away.nodes.back()].position - at);
                    const int turn =
                        p.add(at + rightOf(ahead) * 6 - ahead * 3, kTurnSlowest * kTurnSlowest);
                    plan.waypoints[from].next = {turn};
                    p.link(turn, toward.nodes[1]);
                }
            } else {
                std::vector<int> loop = p.turnaround(side, side.size() - 1 - kEndTrim);
                p.link(away.nodes.back(), loop.front());
                p.chain(loop);
                p.link(loop.back(), toward.nodes.front());
            }
            size_t at = 0;
            float best = 1e9f;
            for (size_t i = 0; i < g.route.size(); ++i)
                if (float d = (g.route[i] - side.front()).magnitude(); d < best) best = d, at = i;
            // The route's waypoints just before the junction, in each direction.
            int outBefore = -1, homeBefore = -1;
            for (int i = 0; i < outCount; ++i)
                if (out.along[i] + 3 <= at) outBefore = i;
            for (int i = 0; i < homeCount; ++i)
                if (g.route.size() - 1 - home.along[i] >= at + 3) homeBefore = i;
            if (outBefore >= 0 && outBefore + 1 < outCount) {
                p.link(out.nodes[outBefore], away.nodes.front());
                p.link(toward.nodes.back(), out.nodes[outBefore + 1]);
            }
            if (homeBefore >= 0 && homeBefore + 1 < homeCount) {
                p.link(home.nodes[homeBefore], away.nodes.front());
                p.link(toward.nodes.back(), home.nodes[homeBefore + 1]);
            }
        }
        // Spread over both lanes of the route, each driving to the waypoint ahead.
        for (int k = 0; k < rivals; ++k) {
            bool outward = k % 2 == 0;
            int count = outward ? outCount : homeCount;
            int i = std::clamp(static_cast<int>((k / 2 + 0.5f) / ((rivals + 1) / 2) * count), 0,
                               count - 2);
            const Lane& lane = outward ? out : home;
            RivalStart s = p.startAt(lane.nodes[i], lane.nodes[i + 1]);
            s.waypoint = lane.nodes[i + 1];
            plan.starts.push_back(s);
        }
        plan.loop.clear();
        limitRivalTurns(plan.waypoints, p.grips(), trackGrip);
        return plan;
    }

    // Fixed routes: the first rival just ahead of the player, the others on their
    // way back towards the start, spread along the far part of the track.
    for (int k = 0; k < rivals; ++k) {
        int node; // loop index of the waypoint the rival stands at
        if (k == 0) {
            node = 0;
        } else {
            float f = rivals > 2 ? 0.35f + 0.5f * (k - 1) / (rivals - 2) : 0.5f;
            // Returning: the home lane runs from the finish, so 1 - f of it is left.
            node = homeBegin + std::clamp(static_cast<int>((1 - f) * homeCount), 0, homeCount - 2);
        }
        const int next = (node + 1) % loopCount;
        RivalStart s = p.startAt(plan.loop[node], plan.loop[next]);
        if (k == 0) {
            // Just ahead of the player's jeep, through the start gate already.
            const Vec3 a = g.route[kFirstStart], b = g.route[kFirstStart + 2];
            Vec3 at = a + rightOf(flat(b - a)) * kLane;
            s.position = {at.x, g.heightAt(at.x, at.z) + 0.8f, at.z};
            s.yaw = headingOf(b - a);
            s.waypoint = 0;
            while (s.waypoint + 1 < outCount && out.along[s.waypoint] < kFirstStart + 3)
                ++s.waypoint;
        } else {
            s.waypoint = next;
        }
        plan.starts.push_back(s);
    }
    limitRivalTurns(plan.waypoints, p.grips(), trackGrip);
    return plan;
}

} // namespace offroad
