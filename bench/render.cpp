// Frame time of the GL ES back end on this machine's renderer (llvmpipe here, two
// render threads unless LP_NUM_THREADS says otherwise) at 1280x720, offscreen:
//   BM_ReferenceScene/Q  a 256x256 m terrain, 10 jeeps, 100 trees, sky and the sun's
//                        shadows, at quality level Q (3 is the goal: 30 fps or more)
//   BM_EmptyFrame        the floor: one camera clearing to a colour, nothing drawn
//   BM_DependentPasses/S twenty copies between two SxS render textures, each reading
//                        the one before (as reflection and blur passes do): the
//                        driver's cost of a pass, which on llvmpipe grows with its
//                        threads (LP_NUM_THREADS=15 to see the machine's all) however
//                        small the pass
// Each reports median and 95th percentile frame time (ms), fps from the median, and
// draw calls and triangles per frame.
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/install_render.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/static_batch.h"
#include "platform/store/memory_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using eng::Color;
using eng::Vec3;

float terrainHeight(float x, float z) {
    return 3.0f * std::sin(x * 0.031f) * std::cos(z * 0.027f) +
           1.2f * std::sin(x * 0.11f + z * 0.07f);
}

Color terrainColor(float x, float z) {
    float h = terrainHeight(x, z);
    Color grass{0.32f, 0.52f, 0.2f, 1}, dirt{0.5f, 0.42f, 0.3f, 1};
    return eng::lerp(grass, dirt, (h + 2.0f) / 6.0f);
}

eng::Object* addMesh(eng::Engine& e, const char* name, std::shared_ptr<eng::Mesh> mesh,
                     std::shared_ptr<eng::Material> mat, Vec3 pos, float yaw = 0) {
    eng::Object* o = e.createObject(name);
    o->transform().setPosition(pos);
    o->transform().setEulerAngles({0, yaw, 0});
    o->addComponent<eng::MeshFilter>()->mesh = std::move(mesh);
    o->addComponent<eng::MeshRenderer>()->materials = {std::move(mat)};
    return o;
}

std::shared_ptr<eng::Mesh> jeepMesh(Color paint) {
    eng::MeshBuilder b;
    b.setColor(paint).roundedBox({0, 0.85f, 0}, {1.8f, 0.7f, 4.0f}, 0.12f, 2);
    b.setColor(paint * 0.8f).box({0, 1.45f, -0.3f}, {1.6f, 0.6f, 1.8f});
    b.setColor({0.25f, 0.3f, 0.35f, 1}).box({0, 1.5f, 0.62f}, {1.5f, 0.5f, 0.05f});
    b.setColor({0.08f, 0.08f, 0.08f, 1});
    for (float x : {-0.95f, 0.95f})
        for (float z : {-1.3f, 1.3f})
            b.wheel({x, 0.45f, z}, 0.45f, 0.35f, 20, 10, 0.04f);
    return b.build("jeep");
}

std::shared_ptr<eng::Mesh> treeMesh(float height) {
    eng::MeshBuilder b;
    b.setColor({0.4f, 0.28f, 0.18f, 1})
        .cylinder({0, height * 0.2f, 0}, 0.18f, height * 0.4f, 6, false);
    b.setColor({0.16f, 0.38f, 0.16f, 1})
        .cone({0, height * 0.3f, 0}, height * 0.3f, height * 0.45f, 8);
    b.setColor({0.2f, 0.45f, 0.2f, 1})
        .cone({0, height * 0.55f, 0}, height * 0.22f, height * 0.45f, 8);
    return b.build("tree");
}

struct RenderWorld {
    eng::Engine engine;
    eng::RenderSystem* render = nullptr;

    RenderWorld(int quality, bool empty) {
        // llvmpipe reads these when the context is made.
        setenv("LP_NUM_THREADS", "2", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine.setStore(std::make_unique<eng::MemoryStore>());
        eng::RenderOptions o;
        o.offscreen = true;
        o.width = 1280;
        o.height = 720;
        o.quality = quality;
        render = eng::installRender(engine, o);
        eng::Object* camObj = engine.createObject("Cam");
        auto* cam = camObj->addComponent<eng::Camera>();
        cam->farClipPlane = 400;
        if (empty) {
            cam->clearFlags = eng::Camera::ClearFlags::SolidColor;
        } else {
            build(*camObj);
        }
        for (int i = 0; i < 5; ++i) // uploads, shader compiles
            engine.frame(1.0f / 60.0f);
        // RENDER_BENCH_SHOT=DIR keeps a picture of each scene, to look at.
        if (const char* dir = std::getenv("RENDER_BENCH_SHOT"))
            eng::saveScreenshot(engine, std::string(dir) + "/bench_render_q" +
                                            std::to_string(quality) + (empty ? "_empty" : "") +
                                            ".png");
    }

    void build(eng::Object& camObj) {
        eng::Engine& e = engine;
        auto* settings = e.createObject("World")->addComponent<eng::RenderSettings>();
        settings->fog = true;
        settings->fogDensity = 0.006f;
        settings->fogColor = settings->skyHorizonColor;
        eng::Object* sun = e.createObject("Sun");
        sun->transform().setEulerAngles({45, -40, 0});
        sun->addComponent<eng::Light>();

        // Terrain: 256 x 256 cells of 1 m in 8 x 8 pieces, so culling can drop pieces;
        // farther pieces draw with 2 m and 4 m cells (skirts hide the seams).
        auto ground = eng::Material::create("terrain");
        constexpr int kPieces = 8, kCells = 256 / kPieces;
        for (int pz = 0; pz < kPieces; ++pz)
            for (int px = 0; px < kPieces; ++px) {
                Vec3 c{(px + 0.5f) * kCells - 128.0f, 0, (pz + 0.5f) * kCells - 128.0f};
                auto piece = [&](int cells) {
                    eng::MeshBuilder b;
                    b.planeGrid(c, {kCells, kCells}, cells, cells, terrainHeight, terrainColor,
                                1.0f);
                    return b.build("terrain");
                };
                auto* o = addMesh(e, "Terrain", piece(kCells), ground, {});
                auto* r = o->getComponent<eng::MeshRenderer>();
                r->castShadows = false;
                r->lods = {{piece(kCells / 2), 40}, {piece(kCells / 4), 90}};
            }

        auto body = eng::Material::create("lit");
        for (int i = 0; i < 10; ++i) {
            float x = -20.0f + 4.5f * i, z = -60.0f + 9.0f * (i % 3);
            Color paint = Color::rgb8(60 + 19 * i, 120 - 7 * i, 40 + 15 * i);
            addMesh(e, "Jeep", jeepMesh(paint), body, {x, terrainHeight(x, z), z}, 15.0f * i);
        }

        // 100 trees scattered over the terrain, merged into a few meshes per area.
        eng::Object* forest = e.createObject("Forest");
        auto leaves = eng::Material::create("lit");
        eng::Random rnd(7);
        for (int i = 0; i < 100; ++i) {
            float x = rnd.range(-120.0f, 120.0f), z = rnd.range(-100.0f, 120.0f);
            auto* t = addMesh(e, "Tree", treeMesh(rnd.range(5.0f, 9.0f)), leaves,
                              {x, terrainHeight(x, z), z}, rnd.range(0.0f, 360.0f));
            t->transform().setParent(&forest->transform());
        }
        eng::combineStaticMeshes(e, *forest, 64);

        // A chase view behind the jeeps, looking across the land.
        camObj.transform().setPosition({0, terrainHeight(0, -75) + 4.0f, -75});
        camObj.transform().setEulerAngles({8, 10, 0});
    }
};

void report(benchmark::State& state, std::vector<double>& ms, const eng::FrameStats& s) {
    std::sort(ms.begin(), ms.end());
    double median = ms[ms.size() / 2];
    double p95 = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.95))];
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["fps"] = 1000.0 / median;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDraws;
    state.counters["triangles"] = s.triangles;
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

void runFrames(benchmark::State& state, RenderWorld& w) {
    std::vector<double> ms;
    double cpu0 = processCpuMs();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        w.engine.frame(1.0f / 60.0f);
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    // CPU time of every thread (ours and the rasteriser's) per frame: the work itself,
    // which a busy machine inflates less than the wall clock.
    state.counters["cpu_ms"] =
        (processCpuMs() - cpu0) / static_cast<double>(std::max<size_t>(ms.size(), 1));
    report(state, ms, w.render->frameStats());
}

void BM_ReferenceScene(benchmark::State& state) {
    RenderWorld w(static_cast<int>(state.range(0)), false);
    if (w.render->isNullBackend()) {
        state.SkipWithError("no OpenGL ES 3.0");
        return;
    }
    runFrames(state, w);
}
BENCHMARK(BM_ReferenceScene)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_EmptyFrame(benchmark::State& state) {
    RenderWorld w(3, true);
    if (w.render->isNullBackend()) {
        state.SkipWithError("no OpenGL ES 3.0");
        return;
    }
    runFrames(state, w);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DependentPasses(benchmark::State& state) {
    RenderWorld w(3, true);
    if (w.render->isNullBackend()) {
        state.SkipWithError("no OpenGL ES 3.0");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    using Format = eng::RenderTextureFormat;
    auto a = std::make_shared<eng::RenderTexture>(size, size, 0, Format::ARGB32);
    auto b = std::make_shared<eng::RenderTexture>(size, size, 0, Format::ARGB32);
    auto copy = eng::Material::create("blit");
    constexpr int kPasses = 20;
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kPasses; ++i)
            eng::Graphics::blit(w.engine, (i % 2 ? b : a).get(), (i % 2 ? a : b).get(), copy.get());
        w.render->renderer().finish();
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kPasses);
    }
    std::sort(us.begin(), us.end());
    state.counters["us_per_pass"] = us[us.size() / 2];
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "?"));
}
BENCHMARK(BM_DependentPasses)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
