// Every race location (and the free ride's main track) can be driven from start to
// finish inside its time limit:
// the route autopilot drives the player's jeep headless (physics at 0.02 s steps)
// and must win. Its times are printed; each location's timeToWin is set from them
// with a margin, since a good player is faster than the autopilot.
#include "game/locations/location_builder.h"
#include "game/locations/route_autopilot.h"
#include "game/race/main_scene_script.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/rigid_body.h"
#include "support/scene_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace offroad;

namespace {

class LocationDrive : public offroad::testing::SceneFixture,
                      public ::testing::WithParamInterface<const char*> {};

} // namespace

TEST_P(LocationDrive, AutopilotWinsInsideTheTimeLimit) {
    loadScene(GetParam());
    eng::Object* race = find("mainSceneObject");
    ASSERT_NE(race, nullptr);
    auto* script = race->getComponent<mainSceneScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_NE(engine().findComponent<LocationBuilder>(), nullptr);
    auto* pilot = engine().createObject("Autopilot")->addComponent<RouteAutopilot>();

    const float dt = 0.02f; // one physics step a frame
    // The free ride's hour is no limit worth waiting for: its track takes minutes.
    const float limit = std::min(script->timeToWin, 600.0f) + 30;
    float t = 0;
    // LOCATION_DRIVE_TRACE=1 prints the drive every two seconds (for tuning).
    const bool trace = std::getenv("LOCATION_DRIVE_TRACE") != nullptr;
    auto* jeep = engine().findComponent<eng::VehicleController>();
    int frame = 0;
    while (!script->isGameOver && t < limit) {
        step(1, dt);
        t += dt;
        if (trace && jeep && ++frame % 100 == 0) {
            const auto& r = engine().findComponent<LocationBuilder>()->location().route;
            eng::Vec3 p = jeep->transform().position(), c = r[pilot->routeIndex];
            std::printf(
                "  t %5.1f  point %4d  %5.1f km/h (want %5.1f)  gear %d  low %d  drag %.2f  "
                "at (%.0f %.1f %.0f) off %.1f  up %.2f  fwd.y %.2f\n",
                t, pilot->routeIndex, jeep->speedKmh(), pilot->targetSpeed * 3.6f, jeep->gear(),
                script->isLow ? 1 : 0, jeep->object().getComponent<eng::RigidBody>()->drag, p.x,
                p.y, p.z, std::hypot(p.x - c.x, p.z - c.z), jeep->transform().up().y,
                jeep->transform().forward().y);
        }
    }
    const float raceTime = script->timeToWin - script->gameTime;
    const auto& route = engine().findComponent<LocationBuilder>()->location().route;
    std::printf("location %s: %s after %.1f s of race time (limit %.0f s), route point %d of %zu, "
                "%d recoveries\n",
                GetParam(), script->isWin ? "won" : "not won", raceTime, script->timeToWin,
                pilot->routeIndex, route.size(), pilot->recoveries);
    EXPECT_TRUE(script->isWin);
    EXPECT_FALSE(script->isLoose);
}

INSTANTIATE_TEST_SUITE_P(Locations, LocationDrive,
                         ::testing::Values("1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                           "landscape"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string("Location_") + p.param;
                         });

class RouteAutopilotStart : public offroad::testing::SceneFixture {};

// A starting point given off either end of the route is taken from the route's ends, not
// read past them.
TEST_F(RouteAutopilotStart, AnIndexOffTheRouteStartsFromItsNearestEnd) {
    for (int given : {-50, 100000}) {
        SCOPED_TRACE(given);
        loadScene("1");
        auto* pilot = engine().createObject("Autopilot")->addComponent<RouteAutopilot>();
        pilot->routeIndex = given;
        step(5, 0.02f);
        const auto& route = engine().findComponent<LocationBuilder>()->location().route;
        EXPECT_GE(pilot->routeIndex, 0);
        EXPECT_LT(pilot->routeIndex, static_cast<int>(route.size()));
        EXPECT_GT(pilot->targetSpeed, 0.0f);
    }
}
