// Cost of the GUI stage: a menu screen of 60 buttons and 60 labels drawn through
// the 480x320 canvas matrix, with a pointer move, press and release each frame
// (four passes). Goal: under 0.5 ms of CPU per frame for all passes together.

#include "app/game_host.h"
#include "platform/core/engine.h"
#include "platform/gui/gui_system.h"
#include "platform/input/input_system.h"
#include "platform/render/immediate.h"
#include "platform/render/renderer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Takes the quads and drops them, touching the data as a GL backend's copy would.
class NullRenderer : public eng::ImmediateRenderer {
public:
    size_t vertices = 0;
    float checksum = 0;
    void pushMatrix() override {}
    void popMatrix() override {}
    void loadOrtho() override {}
    void loadPixelMatrix(float, float) override {}
    void multMatrix(const eng::Mat4&) override {}
    void color(eng::Color) override {}
    void texturedQuad(const eng::Rect&, const eng::Rect&, const eng::Texture*) override {}
    void quads(const std::vector<Vertex>& corners, const eng::Texture*) override {
        vertices += corners.size();
        for (const Vertex& v : corners)
            checksum += v.position.x;
    }
    void flush() override {}
};

// Six columns of ten: a button with a caption and a label under it.
class MenuScreen : public eng::Component {
public:
    float w = 960, h = 640;
    int clicks = 0;
    std::vector<std::string> captions;
    MenuScreen() {
        const char* words[] = {"Гонка", "Garage", "Трасса", "Settings", "Рекорд", "Quick race"};
        for (int i = 0; i < 60; ++i)
            captions.push_back(words[i % 6] + std::string(" ") + std::to_string(i));
    }
    void onGui() override {
        eng::Gui& gui = *eng::Gui::of(engine());
        gui.setMatrix(eng::Mat4::trs({0, 0, 0}, eng::Quat::identity(), {w / 480.f, h / 320.f, 1}));
        for (int i = 0; i < 60; ++i) {
            float x = 10 + (i % 6) * 78.0f, y = 10 + (i / 6) * 30.0f;
            if (gui.button(eng::Rect(x, y, 70, 18), captions[size_t(i)])) ++clicks;
            gui.label(eng::Rect(x, y + 18, 70, 10), "Лучшее 1:23.45");
        }
    }
};

void BM_MenuFrame(benchmark::State& state) {
    eng::Engine engine;
    eng::InputState& input = eng::installInput(engine)->state();
    eng::GuiSystem* gui = eng::installGui(engine);
    NullRenderer renderer;
    gui->setRenderer(&renderer);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    gui->setScreenSize(w, h);
    auto* menu = engine.createObject("menu")->addComponent<MenuScreen>();
    menu->w = float(w), menu->h = float(h);
    // Warm up: fonts load and glyphs bake once, not every frame.
    for (int i = 0; i < 3; ++i)
        engine.frame(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        float px = 100.0f + (frame % 50) * 10.0f;
        input.setMousePosition({px, 200});
        input.setMouseButton(0, true);
        input.setMouseButton(0, false);
        engine.frame(1.0f / 60.0f);
        ++frame;
    }
    benchmark::DoNotOptimize(renderer.checksum);
    state.counters["passes"] = gui->gui().passesThisFrame();
    state.counters["quads"] = static_cast<double>(gui->painter().quadCount());
    state.counters["clicks"] = menu->clicks;
}
BENCHMARK(BM_MenuFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The same screen through the GL ES back end (offscreen; Mesa renders on the CPU
// here, so this includes rasterising), the whole frame: clear, GUI passes, drawing.
void BM_MenuFrameGL(benchmark::State& state) {
    offroad::HostOptions o;
    o.headless = true;
    o.offscreenRendering = true;
    o.storePath = ":memory:";
    o.width = 960;
    o.height = 640;
    offroad::GameHost host(o);
    eng::Engine& engine = host.engine();
    auto* r = engine.service<eng::Renderer>();
    if (!r || std::string(r->backendName()) == "null") {
        state.SkipWithError("no GL ES 3 here");
        return;
    }
    engine.createObject("menu")->addComponent<MenuScreen>();
    eng::Input& input = *eng::Input::of(engine);
    for (int i = 0; i < 3; ++i)
        host.frame(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        input.setMousePosition({100.0f + (frame % 50) * 10.0f, 200});
        input.setMouseButton(0, true);
        input.setMouseButton(0, false);
        host.frame(1.0f / 60.0f);
        ++frame;
    }
    state.counters["drawCalls"] = r->frameStats().drawCalls;
}
BENCHMARK(BM_MenuFrameGL)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
