// A race with rivals on one core, headless, one 0.02 s physics step a frame while
// the route autopilot drives the player's jeep: simulated seconds per wall second
// (goal: at least 200 with ten rivals), and the cost of one rival per physics
// step, everything included (its logic, its wheels and body in the physics world;
// goal: at most 8 µs), from the same race run with and without rivals. Also the
// rival logic alone (carBotScript's step, without the physics world).
#include "game/locations/route_autopilot.h"
#include "race_setup.h"
#include "vehicles/car_bot_script.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using offroad::bench::kStep;

// Location `scene` with `rivals` rivals, the autopilot driving, past the countdown.
std::unique_ptr<offroad::GameHost> race(const std::string& scene, int rivals) {
    auto host = std::make_unique<offroad::GameHost>(offroad::bench::headlessSimulation());
    offroad::bench::loadWithRivals(*host, scene, rivals);
    host->engine().createObject("Autopilot")->addComponent<offroad::RouteAutopilot>();
    for (int i = 0; i < 50 * 6; ++i)
        host->frame(kStep);
    return host;
}

// Wall seconds per frame over `frames` frames.
double secondsPerFrame(offroad::GameHost& host, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        host.frame(kStep);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_RaceWithRivals(benchmark::State& state) {
    const int rivals = static_cast<int>(state.range(0));
    auto host = race("1", rivals);
    for (auto _ : state)
        host->frame(kStep);
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(kStep, benchmark::Counter::kIsIterationInvariantRate);
    if (rivals > 0) {
        // The same race without rivals, for the cost of one rival. The two run in
        // turns, 100 frames at a time, and the median of the turns' differences
        // counts: a burst of other work on a shared machine spoils a few turns only.
        auto alone = race("1", 0);
        auto with = race("1", rivals);
        std::vector<double> extra;
        for (int turn = 0; turn < 30; ++turn) {
            const double t0 = secondsPerFrame(*alone, 100);
            extra.push_back(secondsPerFrame(*with, 100) - t0);
        }
        std::nth_element(extra.begin(), extra.begin() + extra.size() / 2, extra.end());
        state.counters["us_per_rival_step"] = extra[extra.size() / 2] / rivals * 1e6;
    }
}
BENCHMARK(BM_RaceWithRivals)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_RivalLogic(benchmark::State& state) {
    auto host = race("1", 10);
    auto bots = host->engine().findComponents<offroad::carBotScript>();
    for (auto _ : state)
        for (offroad::carBotScript* b : bots)
            b->onPhysicsStep();
    state.counters["us_per_rival"] = benchmark::Counter(
        static_cast<double>(bots.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RivalLogic)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace

BENCHMARK_MAIN();
