// What the frame-time benchmarks share: the game as they run it (headless, drawn by
// the software renderer, llvmpipe through SDL's offscreen driver, into an offscreen
// 1280x720 target, with a store in memory and a fixed seed), and the minimum of the
// repetitions, the figure to compare on a shared machine.
#pragma once

#include "app/game_host.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

} // namespace offroad::bench
