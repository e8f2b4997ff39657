// Race locations, headless: the time to load one (generate and build it, its race
// objects and the jeep, up to its first frame), and the cost of one race frame
// (physics, logic and GUI at 60 frames a second) while the route autopilot drives.
// Goals: a load under 1 s, a frame under 2 ms.
#include "app/game_host.h"
#include "game/locations/location_builder.h"
#include "game/locations/route_autopilot.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char* kScenes[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "landscape"};

offroad::HostOptions headless() {
    offroad::HostOptions o;
    o.headless = true;
    o.storePath = ":memory:";
    o.seed = 1;
    o.seedGiven = true;
    return o;
}

void BM_LocationLoad(benchmark::State& state) {
    const std::string scene = kScenes[state.range(0)];
    offroad::GameHost host(headless());
    float buildMs = 0;
    for (auto _ : state) {
        host.engine().loadScene(scene);
        host.frame(1.0f / 60.0f); // switches to the scene: unload, load, creation
        state.PauseTiming();
        auto* b = host.engine().findComponent<offroad::LocationBuilder>();
        buildMs = b ? b->buildMilliseconds() : 0;
        // Back to an empty scene, so every load starts from the same place.
        host.engine().loadScene("sandbox");
        host.frame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.SetLabel(scene);
    state.counters["builder_ms"] = buildMs;
}
BENCHMARK(BM_LocationLoad)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RaceFrame(benchmark::State& state) {
    const std::string scene = kScenes[state.range(0)];
    offroad::GameHost host(headless());
    host.engine().loadScene(scene);
    host.frame(1.0f / 60.0f);
    host.engine().createObject("Autopilot")->addComponent<offroad::RouteAutopilot>();
    // Past the countdown and up to speed.
    for (int i = 0; i < 60 * 8; ++i)
        host.frame(1.0f / 60.0f);
    for (auto _ : state)
        host.frame(1.0f / 60.0f);
    state.SetLabel(scene);
}
BENCHMARK(BM_RaceFrame)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace

BENCHMARK_MAIN();
