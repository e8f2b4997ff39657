// Ground decals on the software renderer (llvmpipe through SDL's offscreen driver) at
// 1280x720: the frame time of a location seen from above its start (the picture view,
// most of the track's decals in sight) with the decals baked into one mesh per atlas,
// and with every decal drawing its own mesh instead (the combined objects switched off,
// the source decals on again). Counters: draw calls, decals, combined meshes and the
// milliseconds the location's load spent on projecting and combining its decals.
// The machine may be shared: compare the minimum of the repetitions.
#include "game/locations/location_builder.h"
#include "platform/core/engine.h"
#include "platform/packages/decals/decal.h"
#include "platform/render/render_system.h"

#include "software_frame.h"

#include <string>
#include <vector>

namespace {

void BM_LocationDecals(benchmark::State& state) {
    const bool combined = state.range(0) != 0;
    const std::string scene = std::to_string(state.range(1));
    offroad::GameHost host(offroad::bench::softwareFrameOptions());
    host.engine().loadScene(scene);
    host.frame(1.0f / 60.0f);
    auto* builder = host.engine().findComponent<offroad::LocationBuilder>();
    if (!builder || builder->combinedDecals().empty()) {
        state.SkipWithError("no combined decals on the location");
        return;
    }
    const std::vector<eng::Decal*> decals = host.engine().findComponents<eng::Decal>(true);
    if (!combined) {
        for (eng::Object* c : builder->combinedDecals())
            c->setActive(false);
        for (eng::Decal* d : decals)
            d->object().setActive(true);
    }
    builder->ShowPictureView();
    for (int i = 0; i < 5; ++i)
        host.frame(1.0f / 60.0f);
    const eng::FrameStats* stats = &eng::RenderSystem::of(host.engine())->frameStats();
    eng::FrameStats last;
    for (auto _ : state) {
        host.frame(1.0f / 60.0f);
        last = *stats;
    }
    state.counters["draws"] = last.drawCalls;
    state.counters["decals"] = static_cast<double>(decals.size());
    state.counters["atlases"] = static_cast<double>(builder->combinedDecals().size());
    state.counters["decal_load_ms"] = builder->decalMilliseconds();
    state.counters["load_ms"] = builder->buildMilliseconds();
    state.SetLabel(combined ? "combined" : "one mesh a decal");
}
BENCHMARK(BM_LocationDecals)
    ->ArgsProduct({{1, 0}, {3, 8}})
    ->Apply(offroad::bench::frameTimeRuns<3>);

} // namespace

BENCHMARK_MAIN();
