/*
 * Builds locations from hand-filled designs through generateLocation and measures the returned
 * data directly, with no scene, physics or jeep. Height and material lookups, the route points,
 * the zones and the props are each compared with the limits in the design that produced them.
 * Lengths and counts are checked as well as spacing, so a generator cannot pass by returning a
 * short or empty track. Each test generates its own locations, so nothing is shared between them
 * but the design helper.
 */
#include "game/locations/location_design.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace offroad;

namespace {

// Fields not set here keep their LocationDesign defaults, so the tests read size and trackWidth
// back from the design instead of repeating numbers.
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
        // Fatal on purpose: with too few points the loops below would measure almost nothing and
        // pass.
        ASSERT_GT(g.route.size(), 100u);
        EXPECT_GT(g.routeLength, d.routeLength * 0.7f);
        float worst = 0;
        // The ground the wheels meet along the track, not just the centre-line profile.
        for (size_t i = 0; i + 2 < g.route.size(); i += 2) {
            // Slope is taken over two route steps, in degrees: a rise of 1 m over a run of 4 m
            // gives about 14. atan2 also copes with a zero run.
            Vec3 a = g.route[i], b = g.route[i + 2];
            float rise = g.heightAt(b.x, b.z) - g.heightAt(a.x, a.z);
            float run = std::hypot(b.x - a.x, b.z - a.z);
            worst = std::max(worst, std::atan2(std::fabs(rise), run) * 57.2958f);
        }
        // The 4 degrees of slack allow for ground that differs from the planned profile: with
        // maxGrade 16 the measured slope must stay below 20.
        EXPECT_LT(worst, d.maxGrade + 4.0f);
        // The whole track stays on the map.
        for (auto& p : g.route) {
            // The map is centred on the origin, so each coordinate may reach only half its size.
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
            // Only the material at the centre of the zone is checked, not its edges.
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
    // A straight-line distance, which a winding track makes shorter than the driven one: 700 m of
    // route must still put the finish over 210 m away.
    EXPECT_GT(distance(g.spawnPosition, finish), d.routeLength * 0.3f);
    for (auto& p : g.props) {
        // Flags and posts may stand beside or on the track, so they are exempt from the clearance.
        if (p.kind == Prop::Kind::Flag || p.kind == Prop::Kind::Post) continue;
        float nearest = 1e9f;
        for (auto& r : g.route)
            nearest = std::min(nearest, std::hypot(p.position.x - r.x, p.position.z - r.z));
        EXPECT_GT(nearest, d.trackWidth * 0.5f + 1.0f) << "trees and rocks keep off the track";
    }
}

TEST(LocationGenerator, SameDesignGivesTheSameLocation) {
    GeneratedLocation a = generateLocation(hillyDesign(9)), b = generateLocation(hillyDesign(9));
    // Heights and materials must match exactly, without tolerance; props are compared by number
    // only.
    EXPECT_EQ(a.heights, b.heights);
    EXPECT_EQ(a.materials, b.materials);
    EXPECT_EQ(a.props.size(), b.props.size());
    GeneratedLocation c = generateLocation(hillyDesign(10));
    EXPECT_NE(a.heights, c.heights);
}

TEST(LocationGenerator, TracksNeverRunCloseToThemselvesOrEachOther) {
    struct Case {
        int seed;
        float size, routeLength, winding;
        int sideTracks;
    } cases[] = {
        {101, 556, 1278, 0.53f, 0}, // long for its map: ends early rather than cross
        {144, 616, 1313, 0.56f, 0}, {116, 522, 1105, 0.89f, 0}, // tight bends
        {111, 647, 1228, 0.01f, 0},                             // nearly straight
        {131, 1500, 2400, 0.5f, 6},                             // free ride: branches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        LocationDesign d;
        d.seed = c.seed;
        d.resolution = 129;
        d.size = c.size;
        d.routeLength = c.routeLength;
        d.winding = c.winding;
        d.sideTracks = c.sideTracks;
        d.trees = d.rocks = 0;
        GeneratedLocation g = generateLocation(d);
        EXPECT_GT(g.routeLength, c.routeLength * 0.65f);
        // Parts of a track more than 90 m apart along it keep two track widths and the
        // ground's blend between them; otherwise their carving would fight.
        const float gap = d.trackWidth + 2 * 14.0f;
        // With same set, a point is compared only with points at least 45 places further on, since
        // neighbours are naturally close. Otherwise skipJunction drops the first points of b,
        // where a branch still touches the track it leaves. Heights are ignored.
        auto apart = [&](const std::vector<Vec3>& a, const std::vector<Vec3>& b, bool same,
                         size_t skipJunction) {
            float nearest = 1e9f;
            for (size_t i = 0; i < a.size(); i += 2)
                for (size_t j = same ? i + 45 : skipJunction; j < b.size(); j += 2)
                    nearest = std::min(nearest, std::hypot(a[i].x - b[j].x, a[i].z - b[j].z));
            return nearest;
        };
        EXPECT_GT(apart(g.route, g.route, true, 0), gap);
        // Fatal because the loop below indexes by the real count; the first four cases expect no
        // side tracks and skip it.
        ASSERT_EQ(g.sideTracks.size(), static_cast<size_t>(c.sideTracks));
        for (size_t k = 0; k < g.sideTracks.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_GT(apart(g.sideTracks[k], g.sideTracks[k], true, 0), gap);
            // Away from where it branches off, a side track keeps clear of the route.
            EXPECT_GT(apart(g.route, g.sideTracks[k], false, 60), gap * 0.8f);
        }
    }
}
