// Live reflections on the software renderer (llvmpipe through SDL's offscreen driver)
// at 1280x720: the frame time of a race view on location 1 with the player jeep's
// reflection controller at the quality level's setting, and of the same view with the
// controller off. Goal: at Medium (two faces a frame) and 256 the reflections cost at
// most 15% of the frame without them; level 3 ("Good") has 256 and one face a frame. The machine
// may be shared: compare the minimum of the repetitions; LP_NUM_THREADS=0 (one rendering thread)
// shows the work without the waits between render-to-texture steps.
#include "platform/core/engine.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_system.h"
#include "presentation/cubemap_controller.h"

#include "software_frame.h"

#include <vector>

namespace {

// Location 1 at a quality level, one frame in: the player jeep's reflection
// controller, or nullptr (the benchmark is skipped with the reason). `faces` above 0
// sets the faces a frame instead of the level's.
offroad::CubemapController* raceView(offroad::GameHost& host, int level, int faces,
                                     benchmark::State& state) {
    eng::QualitySettings::of(host.engine())->setLevel(level);
    host.engine().loadScene("1");
    host.frame(1.0f / 60.0f);
    auto* controller = host.engine().findComponent<offroad::CubemapController>();
    if (!controller) {
        state.SkipWithError("no reflection controller on the player's jeep");
        return nullptr;
    }
    if (faces > 0)
        controller->refreshRate = static_cast<offroad::CubemapController::RefreshRate>(faces);
    return controller;
}

void BM_RaceViewReflections(benchmark::State& state) {
    const bool reflections = state.range(0) != 0;
    offroad::GameHost host(offroad::bench::softwareFrameOptions());
    auto* controller =
        raceView(host, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), state);
    if (!controller) return;
    if (!reflections) controller->setEnabled(false);
    for (int i = 0; i < 30; ++i) // the countdown's first half second: the jeep stands still
        host.frame(1.0f / 60.0f);
    const eng::FrameStats* stats = &eng::RenderSystem::of(host.engine())->frameStats();
    eng::FrameStats last;
    for (auto _ : state) {
        host.frame(1.0f / 60.0f);
        last = *stats;
    }
    state.counters["views"] = last.camerasRendered;
    state.counters["draws"] = last.drawCalls;
    state.counters["triangles"] = last.triangles;
    state.counters["faces"] = reflections ? static_cast<int>(controller->refreshRate) : 0;
    state.counters["size"] = reflections ? controller->cubemapSize : 0;
    state.SetLabel(reflections ? "reflections" : "no reflections");
}
// (reflections, level, faces a frame or 0 for the level's)
BENCHMARK(BM_RaceViewReflections)
    ->ArgsProduct({{0, 1}, {3}, {0}})
    ->Args({1, 3, 2})
    ->Args({1, 4, 0})
    ->Args({1, 5, 0})
    ->Apply(offroad::bench::frameTimeRuns<5>);

// The same comparison in one process, off and on taking turns every 16 frames, so that
// a burst of load on a shared machine falls on both: the median frame of each, and the
// reflections' cost in percent of the frame without them at the median and at the
// tenth percentile (the quietest frames).
void BM_ReflectionCostInterleaved(benchmark::State& state) {
    offroad::GameHost host(offroad::bench::softwareFrameOptions());
    auto* controller =
        raceView(host, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state);
    if (!controller) return;
    for (int i = 0; i < 30; ++i)
        host.frame(1.0f / 60.0f);
    using offroad::bench::quantile;
    auto turns = offroad::bench::takeTurns(state, host, 16, [&](bool reflections) {
        controller->setEnabled(reflections); // its first frame allocates and draws faces
    });
    const double offMedian = quantile(turns.first, 0.5), onMedian = quantile(turns.second, 0.5);
    const double offQuiet = quantile(turns.first, 0.1), onQuiet = quantile(turns.second, 0.1);
    state.counters["off_ms"] = offMedian;
    state.counters["on_ms"] = onMedian;
    state.counters["cost_pct"] = offMedian > 0 ? 100.0 * (onMedian / offMedian - 1.0) : 0.0;
    state.counters["cost_p10_pct"] = offQuiet > 0 ? 100.0 * (onQuiet / offQuiet - 1.0) : 0.0;
}
// (level, faces a frame): Medium, the goal's, and level 3's own.
BENCHMARK(BM_ReflectionCostInterleaved)
    ->Args({3, 2})
    ->Args({3, 0})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
