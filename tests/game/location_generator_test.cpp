#include "game/locations/location_design.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace offroad;

namespace {

LocationDesign hillyDesign(int seed) {
    LocationDesign d;
    d.seed = seed;
    d.hillHeight = 45;
    d.roughness = 0.7f;
    d.maxGrade = 16;
    d.routeLength = 700;
    d.mudZones = 3;
    d.snowZones = 1;
    return d;
}

} // namespace

TEST(LocationGenerator, TrackGradeStaysUnderTheDesignLimitOnEverySeed) {
    for (int seed : {1, 2, 3, 7, 42}) {
        SCOPED_TRACE(seed);
        LocationDesign d = hillyDesign(seed);
        GeneratedLocation g = generateLocation(d);
        ASSERT_GT(g.route.size(), 100u);
        EXPECT_GT(g.routeLength, d.routeLength * 0.7f);
        float worst = 0;
        // The ground the wheels meet along the track, not just the centre-line profile.
        for (size_t i = 0; i + 2 < g.route.size(); i += 2) {
            Vec3 a = g.route[i], b = g.route[i + 2];
            float rise = g.heightAt(b.x, b.z) - g.heightAt(a.x, a.z);
            float run = std::hypot(b.x - a.x, b.z - a.z);
            worst = std::max(worst, std::atan2(std::fabs(rise), run) * 57.2958f);
        }
        EXPECT_LT(worst, d.maxGrade + 4.0f);
        // The whole track stays on the map.
        for (auto& p : g.route) {
            EXPECT_LT(std::fabs(p.x), d.size * 0.5f);
            EXPECT_LT(std::fabs(p.z), d.size * 0.5f);
        }
    }
}

TEST(LocationGenerator, ZonesPropsAndSpawnFollowTheTrack) {
    LocationDesign d = hillyDesign(5);
    GeneratedLocation g = generateLocation(d);
    int starts = 0, finishes = 0, muds = 0, snows = 0;
    Vec3 start, finish;
    for (auto& z : g.zones) {
        if (z.tag == "Start") ++starts, start = z.center;
        if (z.tag == "Finish") ++finishes, finish = z.center;
        if (z.tag == "mud") {
            ++muds;
            EXPECT_EQ(g.materialAt(z.center.x, z.center.z), kMud);
        }
        if (z.tag == "snow") ++snows;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(muds, d.mudZones);
    EXPECT_EQ(snows, d.snowZones);
    // The jeep spawns before the start zone, facing along the track.
    EXPECT_LT(distance(g.spawnPosition, start), 20.0f);
    EXPECT_GT(distance(g.spawnPosition, finish), d.routeLength * 0.3f);
    for (auto& p : g.props) {
        if (p.kind == Prop::Kind::Flag || p.kind == Prop::Kind::Post) continue;
        float nearest = 1e9f;
        for (auto& r : g.route)
            nearest = std::min(nearest, std::hypot(p.position.x - r.x, p.position.z - r.z));
        EXPECT_GT(nearest, d.trackWidth * 0.5f + 1.0f) << "trees and rocks keep off the track";
    }
}

TEST(LocationGenerator, SameDesignGivesTheSameLocation) {
    GeneratedLocation a = generateLocation(hillyDesign(9)), b = generateLocation(hillyDesign(9));
    EXPECT_EQ(a.heights, b.heights);
    EXPECT_EQ(a.materials, b.materials);
    EXPECT_EQ(a.props.size(), b.props.size());
    GeneratedLocation c = generateLocation(hillyDesign(10));
    EXPECT_NE(a.heights, c.heights);
}
