// The rivals of every location, driven headless for a while (10 simulated minutes
// by default) with the player's jeep standing at the spawn: every rival must keep
// making progress (never farther from its waypoint than 20 s before for more than
// 20 s in a row), stay above the terrain and on its wheels (never upside down for
// more than 10 s), and every fixed-route rival must finish a lap. Prints each
// rival's times for the race leg (start to finish) against the route autopilot's
// race time with jeep 1, and the pace ratio (goal 0.8 to 1.5), and how often the map's
// bounds put each rival back on its route for making no progress (goal: never).
//
//   bench_rival_drive [--minutes M] [--rivals N] [--soak] [SCENE ...]
//
// --soak: one hour on "landscape" with 10 rivals (unless told otherwise), checking
// for NaN, bodies below the terrain and growth of memory. Exit status 1 when a
// check fails.
#include "game/locations/location_builder.h"
#include "game/locations/rival_routes.h"
#include "game/locations/route_autopilot.h"
#include "game/race/main_scene_script.h"
#include "platform/physics/rigid_body.h"
#include "race_setup.h"
#include "vehicles/car_bot_script.h"
#include "vehicles/map_bounds.h"
#include "vehicles/way_point_script.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace offroad;

namespace {

using bench::kStep;

long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The autopilot's race time with jeep 1 on an empty track, seconds (0: not won).
float autopilotTime(const std::string& scene) {
    GameHost host(bench::headlessSimulation());
    bench::loadWithRivals(host, scene, 0);
    eng::Object* race = host.engine().find("mainSceneObject");
    auto* script = race ? race->getComponent<mainSceneScript>() : nullptr;
    if (!script) return 0;
    host.engine().createObject("Autopilot")->addComponent<RouteAutopilot>();
    for (float t = 0; !script->isGameOver && t < 700; t += kStep)
        host.frame(kStep);
    return script->isWin ? script->timeToWin - script->gameTime : 0;
}

struct Watch {
    carBotScript* bot = nullptr;
    eng::RigidBody* body = nullptr;
    std::vector<std::pair<const eng::Object*, float>> history; // target and distance, each second
    int regressRun = 0, worstRegress = 0; // seconds in a row farther than 20 s before
    float upsideDown = 0, worstUpsideDown = 0;
    int belowTerrain = 0, nonFinite = 0;
    float legStart = -1;
    std::vector<float> legs; // race-leg times, s
    int lastWaypoint = -1;
    int putBack = 0; // times the map's bounds put it back on its route
    float travelled = 0;
    eng::Vec3 last;
};

struct Result {
    bool ok = true;
};

// RIVAL_TRACE=N prints rival N's state every 5 s (-1: every rival), for tuning.
bool drive(const std::string& scene, float minutes, int rivals, bool soak) {
    const int trace = std::getenv("RIVAL_TRACE") ? std::atoi(std::getenv("RIVAL_TRACE")) : 0;
    GameHost host(bench::headlessSimulation());
    const std::string name = bench::loadWithRivals(host, scene, rivals);
    auto* builder = host.engine().findComponent<LocationBuilder>();
    if (name.empty() || !builder) {
        std::printf("%s: did not load\n", scene.c_str());
        return false;
    }
    const GeneratedLocation& g = builder->location();
    RivalPlan plan = planRivalRoutes(g, builder->design(), builder->rivals);
    // The race leg: the fixed route's way out, from its first waypoint to its last;
    // it is compared, per metre, with the autopilot's race from the start zone
    // (12 m along the track) to the finish zone (10 m short of its end).
    const int legBegin = 0;
    float legLength = 0;
    for (int i = legBegin; i < plan.raceLegEnd; ++i)
        legLength +=
            (plan.waypoints[plan.loop[i + 1]].position - plan.waypoints[plan.loop[i]].position)
                .magnitude();
    const float raceLength = g.routeLength - 22;
    if (trace && std::getenv("RIVAL_TRACE_WAYPOINTS"))
        for (size_t i = 0; i < plan.loop.size(); ++i) {
            if (i >= 30 && i + 8 < plan.loop.size()) continue; // the start, and the start loop
            const RivalWaypoint& w = plan.waypoints[plan.loop[i]];
            // The limit as the scene has it (planned for its own track's grip).
            const eng::Object* o =
                host.engine().find("Waypoint" + std::to_string(plan.loop[i] + 1));
            const auto* script = o ? o->getComponent<wayPointScript>() : nullptr;
            std::printf("  waypoint %zu at (%.0f %.1f %.0f) limit %.1f m/s, ground %d\n", i,
                        w.position.x, w.position.y, w.position.z,
                        std::sqrt(script ? script->speed : w.speed),
                        g.materialAt(w.position.x, w.position.z));
        }
    // RIVAL_WAYPOINTS=N,M,... prints those waypoints (numbered as in the scene, from 1),
    // their neighbours and limits as the scene has them.
    if (const char* list = std::getenv("RIVAL_WAYPOINTS")) {
        auto limitOf = [&](size_t i) {
            const eng::Object* o = host.engine().find("Waypoint" + std::to_string(i + 1));
            const auto* script = o ? o->getComponent<wayPointScript>() : nullptr;
            return std::sqrt(script ? script->speed : plan.waypoints[i].speed);
        };
        for (const char* c = list; *c;) {
            const size_t n = std::strtoul(c, nullptr, 10) - 1;
            while (*c && *c != ',')
                ++c;
            if (*c) ++c;
            if (n >= plan.waypoints.size()) continue;
            const RivalWaypoint& w = plan.waypoints[n];
            std::printf("  Waypoint%zu at (%.1f %.1f %.1f) limit %.1f m/s%s, ground %d; from",
                        n + 1, w.position.x, w.position.y, w.position.z, limitOf(n),
                        w.deadEnd ? " (dead end)" : "", g.materialAt(w.position.x, w.position.z));
            for (size_t i = 0; i < plan.waypoints.size(); ++i)
                for (int k : plan.waypoints[i].next)
                    if (k == static_cast<int>(n))
                        std::printf(" %zu (%.1f %.1f, %.1f m/s)", i + 1,
                                    plan.waypoints[i].position.x, plan.waypoints[i].position.z,
                                    limitOf(i));
            std::printf("; to");
            for (int k : w.next)
                std::printf(" %d (%.1f %.1f, %.1f m/s)", k + 1, plan.waypoints[k].position.x,
                            plan.waypoints[k].position.z, limitOf(k));
            std::printf("\n");
        }
    }
    if (trace)
        std::printf("  spawn at (%.0f %.1f %.0f), route end at (%.0f %.1f %.0f)\n", g.route[0].x,
                    g.route[0].y, g.route[0].z, g.route.back().x, g.route.back().y,
                    g.route.back().z);
    std::vector<Watch> watches;
    for (int k = 1;; ++k) {
        eng::Object* o = host.engine().find("Rival" + std::to_string(k));
        if (!o) break;
        Watch w;
        w.bot = o->getComponent<carBotScript>();
        w.body = o->getComponent<eng::RigidBody>();
        w.last = o->transform().position();
        w.lastWaypoint = w.bot->currentWaypoint;
        watches.push_back(w);
    }
    if (auto* bounds = MapBounds::of(host.engine()))
        bounds->recoveredListeners.push_back([&watches](eng::Object& jeep) {
            for (Watch& w : watches)
                if (&w.bot->object() == &jeep) ++w.putBack;
        });
    const long rssStart = residentKb();
    long rssAt5 = 0;
    const int steps = static_cast<int>(minutes * 60 / kStep);
    auto wall0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= steps; ++i) {
        host.frame(kStep);
        const float now = i * kStep;
        for (Watch& w : watches) {
            const eng::Transform& t = w.bot->transform();
            const eng::Vec3 p = t.position(), v = w.body->velocity();
            if (!std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z)) ++w.nonFinite;
            if (p.y < g.heightAt(p.x, p.z) - 0.5f) ++w.belowTerrain;
            w.upsideDown = t.up().y < 0 ? w.upsideDown + kStep : 0;
            w.worstUpsideDown = std::max(w.worstUpsideDown, w.upsideDown);
            if (!plan.loop.empty() && w.bot->currentWaypoint != w.lastWaypoint) {
                const int cw = w.bot->currentWaypoint;
                if (cw == legBegin + 1) w.legStart = now;
                if (cw == plan.raceLegEnd + 1 && w.legStart >= 0) {
                    w.legs.push_back(now - w.legStart);
                    w.legStart = -1;
                }
                w.lastWaypoint = cw;
            }
            if (trace &&
                i % (std::getenv("RIVAL_TRACE_STEPS") ? std::atoi(std::getenv("RIVAL_TRACE_STEPS"))
                                                      : 250) ==
                    0 &&
                (trace < 0 || trace == static_cast<int>(&w - &watches[0]) + 1))
                std::printf(
                    "  t %5.0f R%d wp %3d  at (%.0f %.1f %.0f) %5.1f km/h gear %d rpm %5.0f "
                    "torque %.2f demand %5.2f steer %5.2f x %4.1f forward %4.1f m/s rear %d stop "
                    "%d "
                    "dist %.1f up %.2f\n",
                    now, static_cast<int>(&w - &watches[0]) + 1,
                    w.bot->randomTargets && w.bot->randomTarget
                        ? std::atoi(w.bot->randomTarget->name().c_str() + 8) // "WaypointN"
                        : w.bot->currentWaypoint,
                    p.x, p.y, p.z, w.bot->carSpeedKPH, w.bot->currentGear, w.bot->engineRPM,
                    w.bot->engineTorque, w.bot->inputTorque, w.bot->inputSteer, w.bot->steer,
                    std::sqrt(w.bot->sqrvelz), w.bot->isRear, w.bot->isStop,
                    w.bot->waypointDistance, t.up().y);
            if (i % 50 == 0) {
                w.travelled += (p - w.last).magnitude();
                w.last = p;
                const eng::Object* target = w.bot->randomTargets
                                                ? w.bot->randomTarget.get()
                                                : w.bot->target[w.bot->currentWaypoint].get();
                w.history.emplace_back(target, w.bot->waypointDistance);
                if (w.history.size() > 20) {
                    auto& before = w.history[w.history.size() - 21];
                    bool regress =
                        before.first == target && w.bot->waypointDistance > before.second;
                    w.regressRun = regress ? w.regressRun + 1 : 0;
                    w.worstRegress = std::max(w.worstRegress, w.regressRun);
                }
            }
        }
        if (i == static_cast<int>(300 / kStep)) rssAt5 = residentKb();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();

    const float pilot = plan.loop.empty() ? 0 : autopilotTime(scene);
    bool ok = true;
    std::printf("%s: %zu rivals, %.0f simulated s in %.1f wall s (%.0fx)", scene.c_str(),
                watches.size(), minutes * 60, wall, minutes * 60 / wall);
    if (pilot > 0)
        std::printf(", autopilot race time %.1f s over %.0f m, rival race leg %.0f m", pilot,
                    raceLength, legLength);
    std::printf("\n");
    int parked = 0, putBack = 0;
    for (size_t k = 0; k < watches.size(); ++k) {
        Watch& w = watches[k];
        bool good = w.worstRegress <= 20 && w.belowTerrain == 0 && w.worstUpsideDown <= 10 &&
                    w.nonFinite == 0 && (plan.loop.empty() || w.bot->lap >= 1);
        std::printf("  Rival%zu: %s  %.0f m driven, worst regress %d s, upside down %.1f s, "
                    "below terrain %d, non-finite %d, put back %d",
                    k + 1, good ? "ok  " : "FAIL", w.travelled, w.worstRegress, w.worstUpsideDown,
                    w.belowTerrain, w.nonFinite, w.putBack);
        putBack += w.putBack;
        if (!plan.loop.empty()) {
            std::printf(", laps %d, race legs", w.bot->lap);
            for (float l : w.legs)
                std::printf(" %.1f s (%.2fx)", l,
                            pilot > 0 ? (l / legLength) / (pilot / raceLength) : 0.0f);
        } else if (w.bot->randomTarget) {
            int idx = -1;
            for (size_t i = 0; i < plan.waypoints.size(); ++i)
                if (w.bot->randomTarget->name() == "Waypoint" + std::to_string(i + 1))
                    idx = static_cast<int>(i);
            if (idx >= 0 && plan.waypoints[idx].deadEnd) {
                std::printf(", parked at a dead end");
                ++parked;
            }
        }
        std::printf("\n");
        ok = ok && good;
    }
    std::printf("  put back on their routes: %d\n", putBack);
    if (parked) std::printf("  %d of %zu rivals ended at a dead end\n", parked, watches.size());
    if (soak)
        std::printf("  resident memory: %ld kB at load, %ld kB after 5 min, %ld kB at the end\n",
                    rssStart, rssAt5, residentKb());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    float minutes = 10;
    int rivals = -1;
    bool soak = false;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc)
            minutes = std::strtof(argv[++i], nullptr);
        else if (!std::strcmp(argv[i], "--rivals") && i + 1 < argc)
            rivals = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--soak"))
            soak = true;
        else
            scenes.push_back(argv[i]);
    }
    if (soak) {
        if (scenes.empty()) scenes = {"landscape"};
        if (rivals < 0) rivals = 10;
        if (minutes == 10) minutes = 60;
    }
    if (scenes.empty()) scenes = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "landscape"};
    bool ok = true;
    for (const std::string& s : scenes)
        ok = drive(s, minutes, rivals, soak) && ok;
    return ok ? 0 : 1;
}
