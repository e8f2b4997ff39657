// The rivals of a location and their waypoints, made from the rival routes plan.
#include "game/locations/biome_look.h"
#include "game/locations/location_builder.h"
#include "game/locations/rival_routes.h"
#include "platform/core/log.h"
#include "platform/data/object_builder.h"
#include "platform/physics/ground_surface.h"
#include "platform/physics/physics_world.h"
#include "vehicles/car_bot_script.h"
#include "vehicles/way_point_script.h"

#include <string>

namespace offroad {

using namespace eng;

namespace {
// Looks repeat once there are more rivals than prefabs: k = 4 gives rivalJeep5Prefab and k = 5
// wraps round to rivalJeep1Prefab.
constexpr int kRivalLooks = 5; // prefabs Rivals/rivalJeep1Prefab .. 5
}

// The grip of the track's surface, as the physics world has it from its data.
float LocationBuilder::trackGrip() const {
    const PhysicsWorld* world = engine().service<PhysicsWorld>();
    // With no physics world the grip of a default GroundSurface stands in, so the route plan still
    // gets a number.
    if (!world) return GroundSurface{}.grip;
    const SurfaceTable& surfaces = world->surfaces();
    return surfaces.at(surfaces.resolve(biomeLook(engine(), biome).surfaces[kTrack])).grip;
}

// Turns the plan into objects in three passes: waypoints, links between them, then rivals. The
// plan refers to waypoints by index, so points and scripts must keep the plan's order.
void LocationBuilder::placeRivals() {
    RivalPlan plan = planRivalRoutes(location_, design(), rivals, trackGrip());
    // Leaving here, before any object is made, means a location without rivals gets no
    // RivalWaypoints holder either.
    if (plan.starts.empty()) return;
    Object* holder = child("RivalWaypoints");
    holder->addComponent<wayScript>();
    std::vector<Object*> points;
    std::vector<wayPointScript*> scripts;
    for (size_t i = 0; i < plan.waypoints.size(); ++i) {
        Object* o = child("Waypoint" + std::to_string(i + 1), &holder->transform());
        o->transform().setLocalPosition(plan.waypoints[i].position);
        auto* w = o->addComponent<wayPointScript>();
        w->speed = plan.waypoints[i].speed;
        points.push_back(o);
        scripts.push_back(w);
    }
    // Linking waits until every waypoint exists, because next may name one that comes later in the
    // plan.
    for (size_t i = 0; i < plan.waypoints.size(); ++i)
        for (int n : plan.waypoints[i].next)
            scripts[i]->nextTargets.push_back(points[n]);

    for (size_t k = 0; k < plan.starts.size(); ++k) {
        const RivalStart& s = plan.starts[k];
        const std::string look =
            "Rivals/rivalJeep" + std::to_string(k % kRivalLooks + 1) + "Prefab";
        // Start positions and yaw are relative to the location, so both are taken through its
        // transform before the prefab is placed.
        const Prefab* prefab = loadPrefab(look);
        Object* rival = prefab
                            ? instantiate(engine(), *prefab, transform().transformPoint(s.position),
                                          transform().rotation() * Quat::euler(0, s.yaw, 0))
                            : nullptr;
        carBotScript* bot = rival ? rival->getComponent<carBotScript>() : nullptr;
        if (!bot) {
            Log::error("location: no rival from " + look);
            // A failed rival is skipped but its number is not reused: if k = 1 fails, the names
            // run Rival1, Rival3.
            continue;
        }
        rival->setName("Rival" + std::to_string(k + 1));
        // Without a loop the bot starts from one waypoint object and picks targets at random; with
        // one it gets the whole list in loop order and a starting index.
        if (plan.loop.empty()) {
            bot->randomTargets = true;
            bot->randomTarget = points[s.waypoint];
        } else {
            for (int i : plan.loop)
                bot->target.push_back(points[i]);
            bot->currentWaypoint = s.waypoint;
        }
    }
}

} // namespace offroad
