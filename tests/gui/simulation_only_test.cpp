// A headless run that only simulates (the null back end building no views) paints no
// GUI, yet every component still has its GUI steps, where some of them keep game
// logic (the race countdown hands over control there).
#include "gui/gui_fixture.h"
#include "platform/render/install_render.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_system.h"

using namespace offroad::testing;

TEST(SimulationOnlyGui, GuiStepsRunButNothingIsPaintedWithoutViews) {
    for (bool views : {true, false}) {
        SCOPED_TRACE(views ? "with views" : "simulation only");
        eng::Engine engine;
        eng::RenderOptions o;
        o.backend = eng::RenderBackend::Null;
        o.buildNullViews = views;
        eng::RenderSystem* render = eng::installRender(engine, o);
        eng::installInput(engine);
        eng::installGui(engine);
        auto* probe = engine.createObject("probe")->addComponent<GuiProbe>();
        int passes = 0;
        probe->draw = [&](eng::Gui& g) {
            ++passes;
            g.label({10, 10, 200, 40}, "GO!!!");
        };
        engine.frame(1.0f / 60.0f);
        EXPECT_GT(passes, 0);
        const auto& null = static_cast<eng::NullRenderer&>(render->renderer());
        EXPECT_EQ(null.quads().empty(), !views);
    }
}
