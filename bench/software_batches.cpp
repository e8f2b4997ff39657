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
#include <chrono>
#include <string>
#include <vector>

namespace {

const char* const kScenes[] = {"8", "landscape"};
constexpr int kGood = 3;

double at(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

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
    constexpr int kTurn = 16;
    std::vector<double> fixedMs, tunedMs;
    for (auto _ : state) {
        for (bool useTuned : {false, true}) {
            gl->setSoftwareBatch(useTuned ? tuned : fixed);
            host.frame(1.0f / 60.0f); // the frame in flight still had the other size
            for (int i = 0; i < kTurn; ++i) {
                auto start = std::chrono::steady_clock::now();
                host.frame(1.0f / 60.0f);
                std::chrono::duration<double, std::milli> took =
                    std::chrono::steady_clock::now() - start;
                (useTuned ? tunedMs : fixedMs).push_back(took.count());
            }
        }
    }
    const double fixedMedian = at(fixedMs, 0.5), tunedMedian = at(tunedMs, 0.5);
    const double fixedQuiet = at(fixedMs, 0.1), tunedQuiet = at(tunedMs, 0.1);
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
