// A jeep that leaves the map or falls through the ground comes back upright and stopped
// on the track (or where it started).
#include "jeep_test_scene.h"
#include "vehicles/car_bot_script.h"
#include "vehicles/map_bounds.h"
#include "vehicles/way_point_script.h"

using namespace offroad;
using namespace offroad::testing;

namespace {

// A straight track, a parked jeep and a box from x -100 to 100, y -200 to 200 and z -100 to 3900,
// which has the same outline as the terrain.
class OffMap : public JeepFixture {
protected:
    // Done here and not in a constructor because gtest's ASSERT macros return on failure and need
    // a void function.
    void SetUp() override {
        loadInline(sceneOf(flatGround() + R"(, {"name": "Bounds", "components": [
            {"class": "MapBounds", "fields": {"center": [0, 0, 1900], "size": [200, 400, 4000]}}]})"));
        bounds = find("Bounds")->getComponent<MapBounds>();
        ASSERT_NE(bounds, nullptr);
        // 21 points, 10 m apart, up to z = 200: a jeep at z 93 is nearest to the one at 90, a jeep
        // at z 9000 to the last.
        for (int i = 0; i <= 20; ++i)
            bounds->track.push_back({0, 0, 10.0f * i}); // a straight track along +z
        ASSERT_NE(spawn(0, {0, 1, 20}), nullptr);
        // Read back because spawn() shifts the jeep by its model origin. It has not settled yet,
        // so only x and z are compared later.
        start = jeep->transform().position();
        run(1.0f);
    }
    // In the single step the jeep moves about 0.6 m sideways and 0.1 m down, so a throw to y -31
    // or -29 stays on its own side of 30 m.
    void throwTo(eng::Vec3 p) {
        body->teleport(p, eng::Quat::euler(0, 0, 120)); // on its side, and moving
        body->setVelocity({30, -5, 0});
        step(1, 0.02f);
    }
    MapBounds* bounds = nullptr;
    eng::Vec3 start; // where the jeep was made
};

} // namespace

TEST_F(OffMap, AJeepOffTheMapIsPutBackUprightAndStoppedOnTheNearestTrackPoint) {
    struct Case {
        const char* what;
        eng::Vec3 at;
        bool groundKnown;
        bool putBack;
        float trackZ; // of the point it is put back on
    };
    // The rows under the ground lie inside the box, whose floor is at -200, so only the depth
    // below the ground can bring a jeep back there. trackZ is not read where putBack is false.
    const Case cases[] = {
        {"beside the map", {150, 2, 93}, false, true, 90},
        {"far beyond its end", {0, 2, 9000}, false, true, 200},
        {"31 m under the ground", {5, -31, 48}, true, true, 50},
        {"29 m under the ground", {5, -29, 48}, true, false, 0},
        {"under the ground, no ground height given", {5, -31, 48}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda converts to std::function, the type of the other branch. An empty function
        // leaves no height to measure the depth from.
        bounds->groundHeight = c.groundKnown ? [](float, float) { return 0.0f; }
                                             : std::function<float(float, float)>();
        const int before = bounds->recoveries;
        throwTo(c.at);
        EXPECT_EQ(bounds->recoveries - before, c.putBack ? 1 : 0);
        if (!c.putBack) continue;
        const eng::Vec3 p = jeep->transform().position();
        EXPECT_NEAR(p.x, 0, 0.5f);
        EXPECT_NEAR(p.z, c.trackZ, 0.5f);
        EXPECT_GT(p.y, -0.5f);
        EXPECT_LT(body->velocity().magnitude(), 1.0f);
        // 0.99 allows a tilt of about 8 degrees.
        EXPECT_GT(jeep->transform().up().y, 0.99f) << "upright";
        EXPECT_GT(jeep->transform().forward().z, 0.99f) << "facing along the track";
        run(1.0f); // and it settles on its wheels there
        // Settling must not set off a second recovery.
        EXPECT_EQ(bounds->recoveries - before, 1);
    }
}

TEST_F(OffMap, WithoutATrackItGoesBackToWhereItStarted) {
    bounds->track.clear();
    int heard = 0;
    bounds->recoveredListeners.push_back([&](eng::Object& o) {
        EXPECT_EQ(&o, jeep);
        ++heard;
    });
    // Outside the box in x only, and far from the start in both x and z, so a jeep left where it
    // was would fail below.
    throwTo({-150, 3, 500});
    EXPECT_EQ(heard, 1);
    const eng::Vec3 p = jeep->transform().position();
    EXPECT_NEAR(p.x, start.x, 0.5f);
    EXPECT_NEAR(p.z, start.z, 0.5f);
}

TEST_F(OffMap, RivalJeepsArePutBackToo) {
    const eng::Prefab* p = eng::loadPrefab("Rivals/rivalJeep1Prefab");
    ASSERT_NE(p, nullptr);
    // Not made with spawn(), which would replace the fixture's jeep, vehicle and body. The bounds
    // have already been running, so they must also notice a jeep added later.
    eng::Object* rival = eng::instantiate(engine(), *p, {5, 1, 150}, eng::Quat::identity());
    ASSERT_NE(rival, nullptr);
    run(0.5f);
    auto* rivalBody = rival->getComponent<eng::RigidBody>();
    ASSERT_NE(rivalBody, nullptr);
    rivalBody->teleport({-170, 2, 120}, eng::Quat::euler(0, 0, 90));
    step(1, 0.02f);
    const eng::Vec3 at = rival->transform().position();
    EXPECT_NEAR(at.x, 0, 0.5f);
    // The track point nearest to where it left the map; its starting z of 150 is a track point too
    // and would be wrong.
    EXPECT_NEAR(at.z, 120, 0.5f);
    EXPECT_GT(rival->transform().up().y, 0.99f);
}

TEST_F(OffMap, APutBackRivalDrivesOnToTheWaypointAfterTheNearest) {
    const eng::Prefab* p = eng::loadPrefab("Rivals/rivalJeep1Prefab");
    ASSERT_NE(p, nullptr);
    eng::Object* rival = eng::instantiate(engine(), *p, {0, 1, 60}, eng::Quat::identity());
    auto* bot = rival ? rival->getComponent<carBotScript>() : nullptr;
    ASSERT_NE(bot, nullptr);
    bot->target.clear();
    for (int i = 0; i < 5; ++i) {
        eng::Object* w = engine().createObject("Waypoint" + std::to_string(i));
        w->transform().setPosition({0, 0, 40.0f * i}); // 0, 40, 80, 120, 160
        bot->target.push_back(eng::Ref<eng::Object>(w));
    }
    // Starting at 4 means the 3 expected below cannot be left over. From z 87 the nearest track
    // point is 90, the nearest waypoint is 80 (index 2), and the next in order is 3.
    bot->currentWaypoint = 4;
    bot->randomTargets = false;
    rival->getComponent<eng::RigidBody>()->teleport({400, 2, 87}, eng::Quat::identity());
    step(1, 0.02f);
    EXPECT_NEAR(rival->transform().position().z, 90, 0.5f) << "on the track point nearest";
    EXPECT_EQ(bot->currentWaypoint, 3) << "the waypoint after the nearest (80 m)";
}

// A rival that comes no nearer to its waypoint (held fast, wheels spinning) is put back
// on its route after stallSeconds: on that waypoint, facing the next; one that drives
// on, however slowly, is left alone.
TEST_F(OffMap, ARivalThatMakesNoProgressIsPutBackOnItsRoute) {
    const eng::Prefab* p = eng::loadPrefab("Rivals/rivalJeep1Prefab");
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* what;
        bool held;
        bool putBack;
    } cases[] = {{"held fast", true, true}, {"driving", false, false}};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lanes at x = 40 and 80 are inside the box, so leaving the map cannot cause the recovery.
        // The number also keeps waypoint names apart, as those of the first row stay in the scene.
        const float x = 40.0f * ++k; // a lane of its own, beside the track
        eng::Object* rival = eng::instantiate(engine(), *p, {x, 1, 0}, eng::Quat::identity());
        auto* bot = rival ? rival->getComponent<carBotScript>() : nullptr;
        ASSERT_NE(bot, nullptr);
        bot->randomTargets = false;
        bot->target.clear();
        for (int i = 0; i < 3; ++i) {
            eng::Object* w =
                engine().createObject("Waypoint" + std::to_string(k) + "_" + std::to_string(i));
            w->transform().setPosition({x, 0, 200.0f + 40 * i});
            w->addComponent<wayPointScript>()->speed = 100;
            bot->target.push_back(eng::Ref<eng::Object>(w));
        }
        bot->currentWaypoint = 0;
        // Forces do not move a kinematic body, so the held rival gets no nearer however its wheels
        // turn.
        rival->getComponent<eng::RigidBody>()->isKinematic = c.held;
        const int before = bounds->recoveries;
        // Looks one second before the limit, then one second after it.
        run(bounds->stallSeconds - 1);
        EXPECT_EQ(bounds->recoveries, before) << "not yet";
        run(2);
        // The fixture's own jeep stands still all this time and shares the count, so the 0 for the
        // driving row also shows that a parked jeep is not taken for a stalled rival.
        EXPECT_EQ(bounds->recoveries - before, c.putBack ? 1 : 0);
        if (c.putBack) {
            const eng::Vec3 at = rival->transform().position();
            // Tells the route from the track, whose points are at x = 0.
            EXPECT_NEAR(at.x, x, 0.5f);
            EXPECT_NEAR(at.z, 200, 0.5f) << "on the waypoint it could not reach";
            EXPECT_GT(rival->transform().forward().z, 0.99f) << "facing the next";
        }
        // Removed so that this rival cannot add to the recoveries counted in the next row.
        engine().destroy(rival);
        step(1, 0.02f);
    }
}
