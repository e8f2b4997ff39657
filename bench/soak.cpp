// Soak runs of the headless game, printing memory as they go:
//   bench_soak switches [N]       N menu <-> garage switches (default 400)
//   bench_soak loops [N]          N menu -> garage -> location -> garage loops (default 500),
//                                 the location cycling through 1..10
//   bench_soak drive [S] [SCENE]  S simulated seconds (default 3600) on a location
//                                 (default landscape), the route autopilot at the wheel;
//                                 every jeep of the scene (the player's and any rivals) is
//                                 watched for NaN and for leaving the map
// Peak memory is the process's maximum resident set; exit status 1 when a jeep went NaN or
// was off the map at the end of a frame. Jeeps the map's bounds put back are counted too.
#include "app/game_host.h"
#include "game/locations/location_builder.h"
#include "game/locations/route_autopilot.h"
#include "platform/core/log.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/map_bounds.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using offroad::GameHost;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFallDepth = 30; // metres below the ground that count as a fall off the map

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

offroad::HostOptions headless() {
    offroad::HostOptions o;
    o.headless = true;
    o.storePath = ":memory:";
    o.seed = 1;
    o.seedGiven = true;
    return o;
}

void load(GameHost& host, const std::string& scene, int frames = 3) {
    host.engine().loadScene(scene);
    for (int i = 0; i < frames; ++i)
        host.frame(kFrame);
    if (host.engine().lastLoadFailed()) {
        std::fprintf(stderr, "soak: scene %s did not load\n", scene.c_str());
        std::exit(2);
    }
}

int switches(int n) {
    GameHost host(headless());
    load(host, "menu");
    const double start = residentMb();
    std::printf("switches  resident MB  peak MB\n%8d  %11.1f  %7.1f\n", 0, start, peakMb());
    for (int i = 1; i <= n; ++i) {
        load(host, i % 2 ? "garage" : "menu");
        if (i % 50 == 0) std::printf("%8d  %11.1f  %7.1f\n", i, residentMb(), peakMb());
    }
    std::printf("growth: %.1f KB per switch\n", (residentMb() - start) * 1024.0 / n);
    return 0;
}

int loops(int n) {
    GameHost host(headless());
    load(host, "menu");
    load(host, "garage");
    load(host, "1");
    load(host, "garage");
    const double start = residentMb();
    std::printf("loops  resident MB  peak MB\n%5d  %11.1f  %7.1f\n", 0, start, peakMb());
    // Growth counts from loop 50: the first visits of each location fill caches (shader
    // programs, textures) that later visits reuse, and the allocator's pools settle.
    constexpr int kRound = 50;
    double settled = start;
    for (int i = 1; i <= n; ++i) {
        load(host, "menu");
        load(host, "garage");
        load(host, std::to_string(1 + i % 10));
        load(host, "garage");
        if (i == kRound) settled = residentMb();
        if (i % 50 == 0) std::printf("%5d  %11.1f  %7.1f\n", i, residentMb(), peakMb());
    }
    if (n > kRound)
        std::printf("growth: %.1f KB per loop after the first %d (%.1f MB then, %.1f MB now)\n",
                    (residentMb() - settled) * 1024.0 / (n - kRound), kRound, settled,
                    residentMb());
    return 0;
}

bool finite(eng::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

int drive(double seconds, const std::string& scene) {
    GameHost host(headless());
    eng::Engine& engine = host.engine();
    load(host, scene, 1);
    auto* builder = engine.findComponent<offroad::LocationBuilder>();
    if (!builder) {
        std::fprintf(stderr, "soak: scene %s has no location\n", scene.c_str());
        return 2;
    }
    auto* autopilot = engine.createObject("Autopilot")->addComponent<offroad::RouteAutopilot>();
    // The location of the lap under way: each lap loads the scene afresh.
    const offroad::GeneratedLocation* map = nullptr;
    eng::Vec3 origin;
    float side = 0;
    auto lapStarts = [&] {
        map = &builder->location();
        origin = builder->transform().position() + map->origin;
        side = map->cellSize * static_cast<float>(map->resolution - 1);
    };
    lapStarts();
    auto offMap = [&](eng::Vec3 p) {
        const eng::Vec3 local = p - builder->transform().position();
        return p.x < origin.x || p.z < origin.z || p.x > origin.x + side || p.z > origin.z + side ||
               p.y <
                   builder->transform().position().y + map->heightAt(local.x, local.z) - kFallDepth;
    };
    constexpr int kLapEndPoints = 6; // route points before the end that end a lap
    const long frames = static_cast<long>(seconds / kFrame);
    long nanEvents = 0, offMapEvents = 0, laps = 0, putBack = 0;
    auto boundsRecoveries = [&] {
        auto* bounds = offroad::MapBounds::of(engine);
        return bounds ? bounds->recoveries : 0;
    };
    double distance = 0;
    size_t jeeps = 0;
    eng::Vec3 last, lastMinute;
    bool haveLast = false, stalled = false;
    long stalls = 0;
    for (long f = 1; f <= frames; ++f) {
        host.frame(kFrame);
        // Every jeep: the player's and the rivals' (as the map's bounds see them).
        std::vector<eng::Object*> all;
        if (auto* bounds = offroad::MapBounds::of(engine)) all = bounds->jeeps();
        jeeps = std::max(jeeps, all.size());
        for (eng::Object* jeep : all) {
            const eng::Vec3 p = jeep->transform().position();
            auto* body = jeep->getComponent<eng::RigidBody>();
            const bool nan = !finite(p) || (body && !finite(body->velocity()));
            const bool off = !nan && offMap(p);
            nanEvents += nan;
            offMapEvents += off;
            if ((nan || off) && nanEvents + offMapEvents <= 10)
                std::printf("%s at %.1f s: %s at %.1f %.1f %.1f\n", nan ? "NaN" : "off the map",
                            f * kFrame, jeep->name().c_str(), p.x, p.y, p.z);
        }
        // The player's jeep: how far it went, and back to the start at the end of the track.
        if (eng::VehicleController* player = engine.findComponent<eng::VehicleController>()) {
            const eng::Vec3 p = player->transform().position();
            if (haveLast && finite(p)) distance += (p - last).magnitude();
            last = p;
            haveLast = true;
            // A lap ends at the end of the track, when the race is over (the clock stops),
            // or when the jeep has not moved on for a minute; the next starts afresh.
            if (f % 3600 == 0) {
                stalled = (p - lastMinute).magnitude() < 10.0f;
                lastMinute = p;
            }
            // The autopilot comes to rest a few points short of the route's end.
            if (autopilot->routeIndex + kLapEndPoints >= static_cast<int>(map->route.size()) ||
                engine.time().timeScale == 0 || stalled) {
                if (stalled)
                    std::printf("stuck at %.1f s: %.1f %.1f %.1f, route point %d of %zu\n",
                                f * kFrame, p.x, p.y, p.z, autopilot->routeIndex,
                                map->route.size());
                stalls += stalled;
                stalled = false;
                putBack += boundsRecoveries();
                load(host, scene, 1);
                autopilot =
                    engine.createObject("Autopilot")->addComponent<offroad::RouteAutopilot>();
                builder = engine.findComponent<offroad::LocationBuilder>();
                lapStarts();
                haveLast = false;
                ++laps;
            }
        }
        if (f % (60L * 600) == 0)
            std::printf("%6.0f s  resident %.1f MB  peak %.1f MB  %.1f km\n", f * kFrame,
                        residentMb(), peakMb(), distance / 1000.0);
    }
    std::printf("drove %.0f s on %s: %.1f km, %ld laps (%ld ended stuck), up to %zu jeeps\n",
                seconds, scene.c_str(), distance / 1000.0, laps, stalls, jeeps);
    putBack += boundsRecoveries();
    std::printf("peak memory %.1f MB; NaN events %ld; off-map events %ld; jeeps put back on "
                "the map %ld\n",
                peakMb(), nanEvents, offMapEvents, putBack);
    return nanEvents + offMapEvents > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    eng::Log::setPrintLevel(eng::LogLevel::Warning);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "switches") return switches(argc > 2 ? std::atoi(argv[2]) : 400);
    if (mode == "loops") return loops(argc > 2 ? std::atoi(argv[2]) : 500);
    if (mode == "drive")
        return drive(argc > 2 ? std::atof(argv[2]) : 3600.0, argc > 3 ? argv[3] : "landscape");
    std::fprintf(stderr, "usage: bench_soak switches [N] | loops [N] | drive [SECONDS] [SCENE]\n");
    return 2;
}
