// What the frame-time benchmarks share: the game as they run it (headless, drawn by
// the software renderer, llvmpipe through SDL's offscreen driver, into an offscreen
// 1280x720 target, with a store in memory and a fixed seed), and the minimum of the
// repetitions, the figure to compare on a shared machine.
#pragma once

#include "app/game_host.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace offroad::bench {

inline HostOptions softwareFrameOptions() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    HostOptions o;
    o.headless = true;
    o.offscreenRendering = true;
    o.storePath = ":memory:";
    o.seed = 1;
    o.seedGiven = true;
    o.width = 1280;
    o.height = 720;
    return o;
}

// Milliseconds, `Repetitions` runs of at least a second each, reported as their
// aggregates with the minimum among them: BENCHMARK(...)->Apply(frameTimeRuns<5>).
template <int Repetitions>
void frameTimeRuns(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->Repetitions(Repetitions)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

// The q-th quantile of a sample (0.5 the median), 0 for none.
inline double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// Frame times (ms) of two settings of one running game taking turns every `turn` frames,
// so that a burst of load on a shared machine falls on both. `use(second)` switches;
// the frame after a switch is left out (the one in flight still had the other setting).
struct TakingTurns {
    std::vector<double> first, second;
};
template <class Use>
TakingTurns takeTurns(benchmark::State& state, GameHost& host, int turn, Use use) {
    TakingTurns t;
    for (auto _ : state) {
        for (bool second : {false, true}) {
            use(second);
            host.frame(1.0f / 60.0f);
            for (int i = 0; i < turn; ++i) {
                auto start = std::chrono::steady_clock::now();
                host.frame(1.0f / 60.0f);
                std::chrono::duration<double, std::milli> took =
                    std::chrono::steady_clock::now() - start;
                (second ? t.second : t.first).push_back(took.count());
            }
        }
    }
    return t;
}

} // namespace offroad::bench
