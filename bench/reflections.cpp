// Live reflections on the software renderer (llvmpipe through SDL's offscreen driver)
// at 1280x720: the frame time of a race view on location 1 with the player jeep's
// reflection controller at the quality level's setting, and of the same view with the
// controller off. Goal: at level 3 (Medium, 256) the reflections cost at most 15% of
// the frame without them. The machine may be shared: compare the minimum of the
// repetitions; LP_NUM_THREADS=0 (one rendering thread) shows the work without the
// waits between render-to-texture steps.
#include "platform/core/engine.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_system.h"
#include "presentation/cubemap_controller.h"

#include "software_frame.h"

#include <vector>

namespace {

void BM_RaceViewReflections(benchmark::State& state) {
    const bool reflections = state.range(0) != 0;
    const int level = static_cast<int>(state.range(1));
    offroad::GameHost host(offroad::bench::softwareFrameOptions());
    eng::QualitySettings::of(host.engine())->setLevel(level);
    host.engine().loadScene("1");
    host.frame(1.0f / 60.0f);
    auto* controller = host.engine().findComponent<offroad::CubemapController>();
    if (!controller) {
        state.SkipWithError("no reflection controller on the player's jeep");
        return;
    }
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
BENCHMARK(BM_RaceViewReflections)
    ->ArgsProduct({{0, 1}, {3}})
    ->Args({1, 4})
    ->Args({1, 5})
    ->Apply(offroad::bench::frameTimeRuns<5>);

} // namespace

BENCHMARK_MAIN();
