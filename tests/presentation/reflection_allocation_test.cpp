// The reflection controller's frame step on the GL back end allocates nothing once
// it runs: everything it renders into and draws with was made when it was enabled.
#include "allocation_counter.h"
#include "reflection_scene.h"

namespace offroad::testing {
namespace {

TEST_F(ReflectionFixture, AFrameOfReflectionsAllocatesNothing) {
    boot(true, 64, 64);
    ASSERT_FALSE(render().isNullBackend());
    eng::Json walls = eng::Json::array();
    for (int i = 0; i < 4; ++i)
        walls.push_back(
            {{"name", "Wall" + std::to_string(i)},
             {"position", {i < 2 ? (i ? 5 : -5) : 0, 0, i >= 2 ? (i == 2 ? 5 : -5) : 0}},
             {"components",
              {{{"class", "MeshFilter"}, {"fields", {{"mesh", "cube"}}}},
               {{"class", "MeshRenderer"}, {"fields", {{"materials", {{{"shader", "lit"}}}}}}}}}});
    for (bool shadowed : {false, true}) {
        SCOPED_TRACE(shadowed ? "shadowed" : "plain");
        loadInline(reflectionScene({{"refreshRate", 6},
                                    {"shadowed", shadowed},
                                    {"antialiasingShader", "reflection/antialias"}},
                                   walls));
        step(2); // every face and every target has been drawn once
        CubemapController* c = controller();
        long before = allocationCount();
        for (int f = 0; f < 2; ++f)
            c->onFrame();
        EXPECT_EQ(allocationCount() - before, 0);
    }
}

} // namespace
} // namespace offroad::testing
