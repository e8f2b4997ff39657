// Levels of detail made on demand, seen through the null back end: made as the camera
// comes near, let go once it has long been far, and a coarser level drawing meanwhile.
#include "render_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"

#include <memory>

namespace offroad::testing {
namespace {

// A maker that copies a primitive and remembers the last mesh it made.
struct Maker {
    std::shared_ptr<std::weak_ptr<eng::Mesh>> last = std::make_shared<std::weak_ptr<eng::Mesh>>();
    std::shared_ptr<int> made = std::make_shared<int>(0);
    eng::MeshMaker of(const char* primitive) {
        return [last = last, made = made, primitive] {
            auto m = std::make_shared<eng::Mesh>(*eng::Mesh::primitive(primitive));
            *last = m;
            ++*made;
            return m;
        };
    }
    bool resident() const { return !last->expired(); }
};

class LevelsOnDemand : public RenderFixture {
protected:
    void SetUp() override {
        boot(false);
        loadInline(R"({"objects": []})");
        render().quality().setLevel(2); // no shadows
        eng::Object* cam = engine().createObject("Cam");
        cam->transform().setPosition({0, 0, 0});
        cam->addComponent<eng::Camera>()->farClipPlane = 2000;
        // Full: a sphere, made on demand; mid (from 40 m): a cube, made on demand; far
        // (from 150 m): a quad, always there.
        thing = engine().createObject("Thing");
        auto* f = thing->addComponent<eng::MeshFilter>();
        f->makeOnDemand(full.of("sphere"), eng::Mesh::primitive("sphere")->bounds());
        auto* r = thing->addComponent<eng::MeshRenderer>();
        r->materials = {eng::Material::create("lit")};
        r->lods = {{nullptr, 40, false, mid.of("cube")}, {eng::Mesh::primitive("quad"), 150}};
    }
    // Triangles drawn this frame, the sky left out.
    int drawn() {
        step();
        return render().frameStats().triangles - 1;
    }
    void placeAt(float metres) { thing->transform().setPosition({0, 0, metres}); }
    // Where the levels begin at this quality.
    float midFrom() { return 40 * render().quality().current().lodBias; }
    float farFrom() { return 150 * render().quality().current().lodBias; }

    eng::Object* thing = nullptr;
    Maker full, mid;
    const int sphere = eng::Mesh::primitive("sphere")->triangleCount();
    const int cube = 12, quad = 2;
};

TEST_F(LevelsOnDemand, FarLevelsAreNotMadeAndTheCoarserOneDrawsUntilTheFinerIsThere) {
    placeAt(600);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(drawn(), quad);
    EXPECT_EQ(*full.made + *mid.made, 0) << "made with the camera far away";

    // Up close: the quad until the finer levels are made, then the sphere.
    placeAt(10);
    EXPECT_EQ(drawn(), quad) << "the first frame near has nothing finer made yet";
    int frames = 0;
    while (drawn() != sphere && ++frames < 5) {
    }
    EXPECT_LT(frames, 5) << "the full level was not made within a few frames";
    EXPECT_TRUE(full.resident());
    EXPECT_TRUE(mid.resident()) << "the mid level stands by for the full one";
    EXPECT_EQ(*full.made, 1);
}

TEST_F(LevelsOnDemand, LevelsAreAskedForAheadOfTheirDistance) {
    // Just beyond where the far level takes over, within the margin, the mid level is
    // made though the far one draws.
    placeAt(farFrom() + eng::kLevelAskMargin * 0.5f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(drawn(), quad);
    EXPECT_TRUE(mid.resident());
    EXPECT_FALSE(full.resident());
    placeAt(farFrom() - 10);
    EXPECT_EQ(drawn(), cube) << "made ahead, it draws on the first frame it is needed";
}

TEST_F(LevelsOnDemand, LevelsLongUnwantedAreLetGo) {
    placeAt(10);
    step(5);
    ASSERT_TRUE(full.resident());
    // Away, but not long enough: still there. Then gone, and the quad draws.
    placeAt(600);
    step(60);
    EXPECT_TRUE(full.resident());
    EXPECT_TRUE(mid.resident());
    step(static_cast<int>(eng::kLevelHoldSeconds * 60) + 10);
    EXPECT_FALSE(full.resident());
    EXPECT_FALSE(mid.resident());
    EXPECT_EQ(drawn(), quad);
    // A view just beyond the level's distance keeps it, however long.
    placeAt(10);
    step(5);
    placeAt(midFrom() + eng::kLevelKeepMargin * 0.5f);
    step(static_cast<int>(eng::kLevelHoldSeconds * 60) + 10);
    EXPECT_TRUE(full.resident());
    EXPECT_EQ(*full.made, 2);
}

TEST_F(LevelsOnDemand, ADisabledRendererLetsGoOfItsLevelsAndMakesThemAgainWhenEnabled) {
    placeAt(10);
    step(5);
    ASSERT_TRUE(full.resident());
    auto* r = thing->getComponent<eng::MeshRenderer>();
    r->setEnabled(false);
    EXPECT_FALSE(full.resident());
    EXPECT_FALSE(mid.resident());
    r->setEnabled(true);
    step(5);
    EXPECT_EQ(drawn(), sphere);
}

// Shadow casters choose as if farther away; an unmade level gives way there too.
TEST_F(LevelsOnDemand, ShadowCastersDrawTheCoarserLevelUntilTheFinerIsThere) {
    render().quality().setLevel(3); // the sun casts shadows
    eng::Object* sun = engine().createObject("Sun");
    sun->transform().setEulerAngles({60, 0, 0});
    sun->addComponent<eng::Light>();
    placeAt(10);
    step();
    EXPECT_GT(render().frameStats().shadowDraws, 0) << "the thing casts nothing before its levels";
    step(5);
    EXPECT_GT(render().frameStats().shadowDraws, 0);
}

} // namespace
} // namespace offroad::testing
