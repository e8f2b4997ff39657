// The rivals' routes as the location tools plan them, and the rivals a race
// location is built with.
#include "game/locations/location_design.h"
#include "game/locations/rival_routes.h"
#include "support/scene_fixture.h"
#include "vehicles/car_bot_script.h"
#include "vehicles/way_point_script.h"

#include <cmath>
#include <set>

using namespace offroad;

namespace {

// A centre line, points 2 m apart: `turnDeg` degrees of heading change per point
// over points [bendFrom, bendTo), and `gradeDeg` of slope over the same points.
std::vector<Vec3> line(int points, int bendFrom, int bendTo, float turnDeg, float gradeDeg) {
    std::vector<Vec3> out;
    Vec3 p;
    float heading = 0;
    for (int i = 0; i < points; ++i) {
        out.push_back(p);
        bool bend = i >= bendFrom && i < bendTo;
        if (bend) heading += turnDeg;
        float h = heading * 3.14159265f / 180, g = (bend ? gradeDeg : 0) * 3.14159265f / 180;
        p = p + Vec3{std::sin(h) * std::cos(g), std::sin(g), std::cos(h) * std::cos(g)} * 2.0f;
    }
    return out;
}

float lowest(const std::vector<float>& v, size_t from, size_t to) {
    float m = 1e9f;
    for (size_t i = from; i < to; ++i)
        m = std::min(m, v[i]);
    return m;
}

LocationDesign raceDesign() {
    LocationDesign d;
    d.seed = 11;
    d.size = 480;
    d.hillHeight = 22;
    d.routeLength = 650;
    d.maxGrade = 9;
    d.trackWidth = 8;
    d.mudZones = 1;
    return d;
}

} // namespace

TEST(RivalSpeeds, SlowForBendsAndDescentsAndBrakeAheadOfThem) {
    struct Case {
        const char* what;
        float turn, grade;
        float lowestAtMost, lowestAtLeast; // m/s over the stretch
    } cases[] = {
        {"straight and level", 0, 0, 100, 18.9f},
        {"gentle bend", 2, 0, 16, 9},
        {"hairpin", 9, 0, 7, 5},
        {"steep descent", 0, -14, 13, 8},
        {"steep climb keeps its pace", 0, 14, 100, 18.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vec3> l = line(200, 100, 120, c.turn, c.grade);
        std::vector<float> v = rivalSpeedProfile(l);
        const float low = lowest(v, 100, 120);
        EXPECT_LE(low, c.lowestAtMost);
        EXPECT_GE(low, c.lowestAtLeast);
        // Before the stretch the limit falls no faster than braking allows.
        for (size_t i = 60; i < 100; ++i)
            EXPECT_LE(v[i] * v[i] - v[i + 1] * v[i + 1], 2 * 2.2f * 2 + 1e-3f) << i;
    }
    // Out of a loop and into the next: slow at both ends, gathering speed between.
    std::vector<float> v = rivalSpeedProfile(line(200, 0, 0, 0, 0), 4.5f, 4.5f);
    EXPECT_FLOAT_EQ(v.front(), 4.5f);
    EXPECT_FLOAT_EQ(v.back(), 4.5f);
    EXPECT_LT(v[10], 9);
    EXPECT_FLOAT_EQ(v[100], 19);
}

TEST(RivalRoutes, FixedRouteRunsOutAndBackAsOneLoop) {
    GeneratedLocation g = generateLocation(raceDesign());
    RivalPlan plan = planRivalRoutes(g, raceDesign(), 3);
    ASSERT_GT(plan.loop.size(), 50u);
    // Every waypoint of the loop is on it once and leads to the next one.
    std::set<int> seen(plan.loop.begin(), plan.loop.end());
    EXPECT_EQ(seen.size(), plan.loop.size());
    for (size_t i = 0; i < plan.loop.size(); ++i) {
        const RivalWaypoint& w = plan.waypoints[plan.loop[i]];
        ASSERT_EQ(w.next.size(), 1u);
        EXPECT_EQ(w.next[0], plan.loop[(i + 1) % plan.loop.size()]);
        // Tight turns (the loops) at 3 m/s at the least, well clear of the 1 m/s at
        // which a rival counts as stuck and backs away.
        EXPECT_GE(w.speed, 3.0f * 3.0f - 1e-3f);
        EXPECT_LE(w.speed, 19.0f * 19.0f + 1e-3f);
        // Consecutive waypoints are further apart than the 5 m a rival switches at.
        const Vec3 d = plan.waypoints[w.next[0]].position - w.position;
        EXPECT_GT(std::hypot(d.x, d.z), 5.0f);
        EXPECT_LT(std::hypot(d.x, d.z), 16.0f);
    }
    // The way out follows the race track from near its start to near its finish (its
    // last waypoint up to 12 m before the far loop, which stays 24 m short of the
    // track's end, clear of the finish gate 10 m from it).
    const Vec3 first = plan.waypoints[plan.loop[0]].position;
    const Vec3 last = plan.waypoints[plan.loop[plan.raceLegEnd]].position;
    EXPECT_LT((first - g.route.front()).magnitude(), 45);
    EXPECT_LT((last - g.route.back()).magnitude(), 40);
    // One rival just ahead of the player, two on their way back towards the start,
    // the second one nearer to it.
    ASSERT_EQ(plan.starts.size(), 3u);
    EXPECT_LT((plan.starts[0].position - g.route.front()).magnitude(), 25);
    EXPECT_EQ(plan.starts[0].waypoint, 0);
    for (int k : {1, 2})
        EXPECT_GT(plan.starts[k].waypoint, plan.raceLegEnd + 5);
    EXPECT_GT(plan.starts[1].waypoint, plan.starts[2].waypoint);
}

TEST(RivalRoutes, RandomWalksCoverTheSideTracksWithDeadEnds) {
    LocationDesign d = raceDesign();
    d.size = 900;
    d.routeLength = 1200;
    d.sideTracks = 5;
    GeneratedLocation g = generateLocation(d);
    ASSERT_GE(g.sideTracks.size(), 3u);
    RivalPlan plan = planRivalRoutes(g, d, 4);
    EXPECT_TRUE(plan.loop.empty());
    ASSERT_EQ(plan.starts.size(), 4u);
    int deadEnds = 0, junctions = 0;
    // Every waypoint leads on; a dead end only to the way back, which starts near it
    // on the other lane with no speed allowed, so the rival stops and backs away.
    auto reachable = [&](int from) {
        std::set<int> seen;
        std::vector<int> open = {from};
        while (!open.empty()) {
            int w = open.back();
            open.pop_back();
            if (!seen.insert(w).second) continue;
            for (int n : plan.waypoints[w].next)
                open.push_back(n);
        }
        return seen;
    };
    for (size_t i = 0; i < plan.waypoints.size(); ++i) {
        const RivalWaypoint& w = plan.waypoints[i];
        SCOPED_TRACE(i);
        EXPECT_FALSE(w.next.empty());
        deadEnds += w.deadEnd;
        junctions += w.next.size() > 1;
        if (!w.deadEnd) continue;
        ASSERT_EQ(w.next.size(), 1u);
        const RivalWaypoint& back = plan.waypoints[w.next[0]];
        EXPECT_EQ(back.speed, 0);
        EXPECT_LT((back.position - w.position).magnitude(), 20.0f);
        // And out of it the rival gets home: the start is reachable again.
        EXPECT_TRUE(reachable(static_cast<int>(i)).count(plan.starts[0].waypoint));
        // Backed away from the dead end, facing it, the rival steers by the sine of
        // the bearing: its next waypoint must lie well off to a side, not behind it.
        ASSERT_EQ(back.next.size(), 1u);
        const Vec3 ahead = (w.position - back.position).normalized();
        const Vec3 to = (plan.waypoints[back.next[0]].position - back.position).normalized();
        const float sine = ahead.z * to.x - ahead.x * to.z;
        EXPECT_GT(std::fabs(sine), 0.7f);
    }
    EXPECT_GE(deadEnds, 1);
    EXPECT_GE(junctions, 2 * static_cast<int>(g.sideTracks.size()) - 2);
    // From a rival's first waypoint every side track can be reached.
    std::set<int> reached;
    std::vector<int> open = {plan.starts[0].waypoint};
    while (!open.empty()) {
        int w = open.back();
        open.pop_back();
        if (!reached.insert(w).second) continue;
        for (int n : plan.waypoints[w].next)
            open.push_back(n);
    }
    for (size_t i = 0; i < plan.waypoints.size(); ++i)
        if (plan.waypoints[i].deadEnd) {
            EXPECT_TRUE(reached.count(static_cast<int>(i))) << i;
        }
    EXPECT_EQ(reached.size(), plan.waypoints.size());
}

class RivalScene : public offroad::testing::SceneFixture {};

TEST_F(RivalScene, RaceLocationHasItsRivalsOnTheirRoutes) {
    loadScene("1");
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        eng::Object* rival = engine().find("Rival" + std::to_string(k));
        ASSERT_NE(rival, nullptr);
        EXPECT_EQ(rival->transform().parent(), nullptr);
        auto* bot = rival->getComponent<carBotScript>();
        ASSERT_NE(bot, nullptr);
        EXPECT_FALSE(bot->randomTargets);
        ASSERT_FALSE(bot->target.empty());
        for (const auto& w : bot->target)
            ASSERT_TRUE(w && w->getComponent<wayPointScript>());
        EXPECT_EQ(bot->wColDrive.size(), 4u);
    }
    EXPECT_EQ(engine().find("Rival4"), nullptr);
    // They set off at once: the countdown holds only the player.
    auto* bot = engine().find("Rival1")->getComponent<carBotScript>();
    stepSeconds(3, 0.02f);
    EXPECT_GT(bot->sqrvelz, 4);
}

// The far loop swings 4.3 m to either side of the track: it must turn before the
// finish gate, whose posts stand 10 m before the track's end, not through it.
TEST(RivalRoutes, TheFarLoopTurnsBeforeTheFinishGate) {
    GeneratedLocation g = generateLocation(raceDesign());
    RivalPlan plan = planRivalRoutes(g, raceDesign(), 3);
    ASSERT_GT(plan.loop.size(), static_cast<size_t>(plan.raceLegEnd + 4));
    const size_t gate = g.route.size() - 1 - 5; // centre-line points are 2 m apart
    for (int i = plan.raceLegEnd + 1; i <= plan.raceLegEnd + 4; ++i) {
        const Vec3 p = plan.waypoints[plan.loop[i]].position;
        size_t nearest = 0;
        for (size_t k = 0; k < g.route.size(); ++k)
            if ((g.route[k] - p).magnitude() < (g.route[nearest] - p).magnitude()) nearest = k;
        EXPECT_LT(nearest + 1, gate) << "loop waypoint " << i << " is at or past the gate";
    }
}

namespace {

// A rival reduced to its steering: it drives at the speed limit of the waypoint it
// drives to, steers by the sine of the bearing times its steering limit (40 degrees,
// 1 less per 3 km/h above 10 km/h, 10 at the least; wheels 2.4 m apart), its tyres
// hold 3 m/s² sideways, and it drives to the next waypoint 5 m from one. Returns
// the metres it took to reach `goal` from `from`, facing along `heading`, through
// waypoints `path` (indices into w); 1e9 when it did not within `limit` metres.
float drivePath(const std::vector<RivalWaypoint>& w, const std::vector<int>& path, Vec3 from,
                Vec3 heading, float limit) {
    Vec3 p = from, f = heading.normalized();
    size_t k = 0;
    for (float driven = 0; driven < limit;) {
        Vec3 d = w[path[k]].position - p;
        d.y = 0;
        if (d.magnitude() < 5 && ++k == path.size()) return driven;
        d = w[path[k]].position - p;
        d.y = 0;
        const float v = std::max(1.0f, std::sqrt(w[path[k]].speed));
        const float sine = (f.z * d.x - f.x * d.z) / d.magnitude(); // > 0: to the right
        const float kph = v * 3.6f, deg = 3.14159265f / 180;
        const float steer = std::max(10.0f, kph > 10 ? 40 - kph / 3 : 40.0f);
        float curvature = std::tan(sine * steer * deg) / 2.4f;
        curvature = std::clamp(curvature, -3 / (v * v), 3 / (v * v));
        const float step = 0.05f; // m
        const float turn = curvature * step;
        f = Vec3{f.x * std::cos(turn) + f.z * std::sin(turn), 0,
                 f.z * std::cos(turn) - f.x * std::sin(turn)};
        p = p + f * step;
        driven += step;
    }
    return 1e9f;
}

} // namespace

// Waypoints on a straight road, 12 m apart, and at the fourth a junction: the road
// goes on, and a side road turns off by `turnDeg`. Every waypoint starts at the
// road's top speed. The turns must become slow enough for a rival to make them,
// also the sharpest at a junction, braked for in time, and the straight way on
// keeps its pace.
TEST(RivalRoutes, TurnsGetSpeedsTheSteeringLimitCanTurnAt) {
    for (float turnDeg : {30.0f, 60.0f, 90.0f, 120.0f}) {
        SCOPED_TRACE(turnDeg);
        std::vector<RivalWaypoint> w;
        for (int i = 0; i < 8; ++i) // 0..7: the road, junction at 3
            w.push_back({Vec3{0, 0, 12.0f * i}, 19 * 19, {i + 1}, false});
        w.back().next.clear();
        const float a = turnDeg * 3.14159265f / 180;
        for (int i = 1; i <= 3; ++i) // 8..10: the side road
            w.push_back({Vec3{12.0f * i * std::sin(a), 0, 36 + 12.0f * i * std::cos(a)},
                         19 * 19,
                         {},
                         false});
        w[3].next.push_back(8);
        w[8].next = {9};
        w[9].next = {10};
        const std::vector<RivalWaypoint> before = w;
        limitRivalTurns(w, std::vector<float>(w.size(), 3.0f));

        // The side road is driven without leaving it for more than 10 m.
        const float direct = 12 + 3 * 12;
        EXPECT_LT(drivePath(w, {2, 3, 8, 9, 10}, {0, 0, 12}, {0, 0, 1}, direct + 10), 1e9f);
        // It was not before: the limits did not let it turn.
        if (turnDeg >= 60) {
            EXPECT_EQ(drivePath(before, {2, 3, 8, 9, 10}, {0, 0, 12}, {0, 0, 1}, direct + 10),
                      1e9f);
        }
        // Every limit can be braked down to from the one before (2.2 m/s² of braking).
        for (size_t i = 0; i < w.size(); ++i)
            for (int n : w[i].next)
                EXPECT_LE(w[i].speed, w[n].speed + 2 * 2.2f * 12 + 0.01f) << i << " to " << n;
        // Past the junction the road keeps its top speed.
        EXPECT_FLOAT_EQ(w[5].speed, 19 * 19);
        EXPECT_FLOAT_EQ(w[7].speed, 19 * 19);
    }
}
