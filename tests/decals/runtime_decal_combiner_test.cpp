// RuntimeDecalCombiner: which decals go into which combined object, in what order,
// with what geometry, and what is left alone.
#include "decals/runtime_decal_combiner.h"
#include "platform/core/log.h"
#include "platform/packages/decals/decal.h"
#include "platform/packages/decals/texture_atlas.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "support/scene_fixture.h"

#include <string>
#include <vector>

using namespace offroad;
using eng::Decal;
using eng::DecalSourceMode;
using eng::Object;
using eng::TextureAtlas;
using eng::Vec3;
using offroad::testing::SceneFixture;

namespace {

// Builds decals by hand in an empty scene. The tests step no frames after calling Combine, so what
// they check must already be true when it returns.
class CombinerTest : public SceneFixture {
protected:
    void SetUp() override { loadInline(R"({"objects": []})"); }

    // Each call makes a new atlas with a material of its own, even for a name used before. The
    // tests rely on this to tell groups apart by pointer.
    std::shared_ptr<TextureAtlas> atlas(const std::string& name) {
        return TextureAtlas::grid(name, std::make_shared<eng::Material>(nullptr), 2, 2);
    }

    // A decal at `at` whose projected geometry is one triangle `triangles` times (in its
    // own space, a metre across); `projected` false leaves it without a projector.
    Decal* decal(std::shared_ptr<TextureAtlas> a, Vec3 at, int triangles = 1,
                 DecalSourceMode mode = DecalSourceMode::Atlas, bool projected = true) {
        Object* o = engine().createObject("Decal" + std::to_string(++made_));
        o->transform().setPosition(at);
        auto* d = o->addComponent<Decal>();
        d->sourceMode = mode;
        d->atlas = std::move(a);
        if (projected) {
            // The projector's mesh is filled by hand below, so the triangle counts and positions
            // are known exactly.
            d->projector = std::make_shared<eng::DecalProjector>(*d);
            for (int k = 0; k < triangles; ++k) {
                // Triangles share no vertices: the first uses indices 0, 1, 2 and the second 3, 4,
                // 5. A decal therefore brings three vertices per triangle.
                auto i = d->projector->mesh.addVertex({0, 0, 0}, {0, 1, 0}, {0, 0});
                d->projector->mesh.addVertex({0, 0, 1}, {0, 1, 0}, {0, 1});
                d->projector->mesh.addVertex({1, 0, 0}, {0, 1, 0}, {1, 0});
                d->projector->mesh.addTriangle(i, i + 1, i + 2);
            }
        }
        return d;
    }

    // Looks at root objects only, which is enough because combined objects have no parent. The
    // name has to start with the prefix, so leaving out the bracketed atlas name counts the
    // objects of every atlas.
    int objectsNamed(const std::string& prefix) {
        int n = 0;
        for (Object* o : engine().roots())
            if (o->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    // The object must have a mesh filter with a mesh; neither is checked before use.
    static const eng::Mesh& meshOf(Object* o) { return *o->getComponent<eng::MeshFilter>()->mesh; }

    int made_ = 0;
};

} // namespace

TEST_F(CombinerTest, NothingToCombineMakesNothing) {
    auto a = atlas("Mud");
    struct Case {
        const char* what;
        std::vector<Decal*> decals;
    } cases[] = {
        {"empty list", {}},
        {"material mode", {decal(a, {}, 1, DecalSourceMode::Material)}},
        {"not projected", {decal(a, {}, 1, DecalSourceMode::Atlas, false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(RuntimeDecalCombiner::Combine(c.decals).empty());
        for (Decal* d : c.decals)
            EXPECT_TRUE(d->object().activeSelf());
    }
    // Checked once after the loop, so it covers all the cases together.
    EXPECT_EQ(objectsNamed("Combined Decals Root"), 0);
}

TEST_F(CombinerTest, InterleavedAtlasesGiveOneObjectEachInOrderOfFirstMeeting) {
    auto mud = atlas("Mud"), ruts = atlas("Ruts");
    // B first: the atlas met first comes first, whatever its name.
    std::vector<Decal*> decals = {decal(ruts, {0, 0, 0}), decal(mud, {10, 0, 0}),
                                  decal(ruts, {20, 0, 0}), decal(mud, {30, 0, 0}),
                                  decal(mud, {40, 0, 5})};
    // Ruts takes decals 0 and 2, Mud takes 1, 3 and 4. At one triangle each that gives 2 and 3
    // triangles.
    std::vector<Object*> made = RuntimeDecalCombiner::Combine(decals);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->name(), "Combined Decals Root [Ruts]");
    EXPECT_EQ(made[1]->name(), "Combined Decals Root [Mud]");
    EXPECT_EQ(meshOf(made[0]).triangleCount(), 2);
    EXPECT_EQ(meshOf(made[1]).triangleCount(), 3);
    // Compares pointers: the renderer must use the atlas's own material, not an equal copy.
    EXPECT_EQ(made[0]->getComponent<eng::MeshRenderer>()->sharedMaterial(), ruts->material.get());
    EXPECT_EQ(made[1]->getComponent<eng::MeshRenderer>()->sharedMaterial(), mud->material.get());
    for (Decal* d : decals) {
        EXPECT_FALSE(d->object().activeSelf());
        EXPECT_FALSE(d->object().isPendingDestroy()); // switched off, not destroyed
    }
    // At the origin, unparented: the geometry is in world space, each decal's where it stood.
    EXPECT_EQ(made[1]->transform().parent(), nullptr);
    EXPECT_EQ(made[1]->transform().position(), Vec3(0, 0, 0));
    // Three Mud decals with three vertices each give nine, in list order. v[3] opens the second
    // decal, at (30, 0, 0). v[8] is the last corner of the third: (1, 0, 0) in its own space plus
    // its position (40, 0, 5) gives (41, 0, 5).
    const auto& v = meshOf(made[1]).vertices();
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(v[0], Vec3(10, 0, 0));
    EXPECT_EQ(v[3], Vec3(30, 0, 0));
    EXPECT_EQ(v[8], Vec3(41, 0, 5));
    // Entry 3 is the first index of the second triangle. It was 0 in its own mesh and moves up by
    // the 3 vertices already there; left at 0 it would point into the first decal's triangle.
    EXPECT_EQ(meshOf(made[1]).triangles()[3], 3u); // indices follow their vertices
}

TEST_F(CombinerTest, MaterialModeAndUnprojectedDecalsAreLeftAlone) {
    auto mud = atlas("Mud");
    // Given four triangles so that a leak shows: if it were combined too, the count below would be
    // 5, not 1.
    Decal* own = decal(mud, {}, 4, DecalSourceMode::Material);
    Decal* bare = decal(mud, {}, 1, DecalSourceMode::Atlas, false);
    Decal* baked = decal(mud, {}, 1);
    std::vector<Object*> made = RuntimeDecalCombiner::Combine({own, bare, baked});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(meshOf(made[0]).triangleCount(), 1); // only the qualifying one's
    EXPECT_TRUE(own->object().activeSelf());
    EXPECT_TRUE(bare->object().activeSelf());
    EXPECT_FALSE(baked->object().activeSelf());
}

// Groups are told apart by the atlas object, not by its name. Grouping by name would give one
// object with all four triangles.
TEST_F(CombinerTest, TwoAtlasesWithOneNameStayTwoObjects) {
    auto first = atlas("Leaves"), second = atlas("Leaves");
    std::vector<Object*> made =
        RuntimeDecalCombiner::Combine({decal(first, {}), decal(second, {}, 2), decal(first, {})});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->name(), "Combined Decals Root [Leaves]");
    EXPECT_EQ(made[1]->name(), "Combined Decals Root [Leaves]");
    // Two decals of one triangle each here, one decal of two triangles in the other object.
    EXPECT_EQ(meshOf(made[0]).triangleCount(), 2);
    EXPECT_EQ(meshOf(made[1]).triangleCount(), 2);
}

// An atlas decal that lost its atlas has no group: it stays as it is, the others are
// combined, and the call warns once however many there are.
TEST_F(CombinerTest, DecalsWithoutAnAtlasAreLeftOutWithOneWarning) {
    eng::LogCapture log;
    auto snow = atlas("Snow");
    // It has a projector and is in atlas mode, so the missing atlas is the only thing that keeps
    // it out.
    Decal* lost1 = decal(nullptr, {});
    Decal* kept = decal(snow, {});
    Decal* lost2 = decal(nullptr, {});
    std::vector<Object*> made = RuntimeDecalCombiner::Combine({lost1, kept, lost2});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->name(), "Combined Decals Root [Snow]");
    EXPECT_EQ(meshOf(made[0]).triangleCount(), 1);
    EXPECT_TRUE(lost1->object().activeSelf());
    EXPECT_TRUE(lost2->object().activeSelf());
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "without an atlas"), 1);
    // This is the name a group made for the missing atlas would have if its name were left blank.
    EXPECT_EQ(objectsNamed("Combined Decals Root []"), 0);

    // Emptied so that the count starts from zero. The second call must warn again: the limit of
    // one warning holds per call, not for the whole run.
    log.clear();
    EXPECT_TRUE(RuntimeDecalCombiner::Combine({decal(nullptr, {})}).empty());
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "without an atlas"), 1);
}
