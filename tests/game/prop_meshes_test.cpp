// The props' levels of detail: the distant shape must keep the prop where it stands
// and about as tall, in a small fraction of the triangles.
#include "game/locations/prop_meshes.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace offroad;

namespace {

std::shared_ptr<eng::Mesh> propAt(Prop::Kind kind, int detail, bool snow) {
    BiomeLook look;
    look.snowOnTrees = snow;
    Prop p{kind, {40, 3, -12}, 30, 1.2f, 1};
    eng::MeshBuilder b;
    addPropMesh(b, p, look, 7, detail);
    return b.build("prop");
}

} // namespace

TEST(PropMeshes, DistantShapesStandWhereThePropStandsInAFewTriangles) {
    struct Case {
        Prop::Kind kind;
        const char* name;
        bool drawn; // thinner than a pixel far away: left out
    } cases[] = {
        {Prop::Kind::Pine, "pine", true},          {Prop::Kind::Broadleaf, "broadleaf", true},
        {Prop::Kind::DeadTree, "dead tree", true}, {Prop::Kind::Cactus, "cactus", true},
        {Prop::Kind::Rock, "rock", true},          {Prop::Kind::Bush, "bush", true},
        {Prop::Kind::Flag, "flag", false},         {Prop::Kind::Post, "post", false}};
    for (bool snow : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (snow ? " with snow" : ""));
            auto near = propAt(c.kind, 0, snow), far = propAt(c.kind, 2, snow),
                 distant = propAt(c.kind, kDistantDetail, snow);
            if (!c.drawn) {
                EXPECT_EQ(distant->triangleCount(), 0);
                continue;
            }
            ASSERT_GT(distant->triangleCount(), 0);
            EXPECT_LT(distant->triangleCount(), far->triangleCount());
            eng::Bounds a = near->bounds(), d = distant->bounds();
            // Three-sided outlines are lopsided by a fraction of their width.
            const float across = std::max(a.size().x, a.size().z);
            EXPECT_NEAR(d.center.x, a.center.x, 0.3f * across);
            EXPECT_NEAR(d.center.z, a.center.z, 0.3f * across);
            EXPECT_GE(d.min().y, a.min().y - 0.3f); // never sunk into the ground
            EXPECT_NEAR(d.max().y, a.max().y, 0.15f * a.size().y + 0.1f);
        }
}
