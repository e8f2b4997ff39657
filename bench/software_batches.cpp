// How much the software renderer is handed at a time: the race view of location 8 and
// of "landscape" at quality Good (rivals and reflections in view), with the batch size
// fixed at its two-thread value and with the default for this machine's rasteriser
// threads, taking turns every 16 frames in one process so that a burst of load on a
// shared machine falls on both. Reports the median frame of each, the tenth percentile
// (the quietest frames) and the default's gain in percent. Run it with and without
// LP_NUM_THREADS=2; with two threads the two sizes are the same.
#include "platform/core/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_system.h"

#include "software_frame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kScenes[] = {"8", "landscape"};
constexpr int kGood = 3;

void BM_SoftwareBatchInterleaved(benchmark::State& state) {
    offroad::GameHost host(offroad::bench::softwareFrameOptions());
    auto* gl = dynamic_cast<eng::GlRenderer*>(&eng::RenderSystem::of(host.engine())->renderer());
    if (!gl) return state.SkipWithError("not drawn by the GL renderer");
    eng::QualitySettings::of(host.engine())->setLevel(kGood);
    host.engine().loadScene(kScenes[state.range(0)]);
    for (int i = 0; i < 30; ++i) // the countdown's first half second: the jeep stands still
        host.frame(1.0f / 60.0f);
    const eng::GlRenderer::SoftwareBatch tuned = gl->softwareBatch();
    const eng::GlRenderer::SoftwareBatch fixed = eng::GlRenderer::softwareBatchFor(2);
    using offroad::bench::quantile;
    auto turns = offroad::bench::takeTurns(
        state, host, 16, [&](bool useTuned) { gl->setSoftwareBatch(useTuned ? tuned : fixed); });
    const double fixedMedian = quantile(turns.first, 0.5),
                 tunedMedian = quantile(turns.second, 0.5);
    const double fixedQuiet = quantile(turns.first, 0.1), tunedQuiet = quantile(turns.second, 0.1);
    state.counters["fixed_ms"] = fixedMedian;
    state.counters["tuned_ms"] = tunedMedian;
    state.counters["gain_pct"] = tunedMedian > 0 ? 100.0 * (fixedMedian / tunedMedian - 1.0) : 0;
    state.counters["gain_p10_pct"] = tunedQuiet > 0 ? 100.0 * (fixedQuiet / tunedQuiet - 1.0) : 0;
    state.counters["tuned_triangles"] = tuned.triangles;
    state.SetLabel(kScenes[state.range(0)]);
}
BENCHMARK(BM_SoftwareBatchInterleaved)
    ->DenseRange(0, 1)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
