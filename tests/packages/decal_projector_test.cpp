// The decal package's projection: a decal's box clipped against the ground below.
#include "platform/packages/decals/decal.h"
#include "platform/packages/decals/texture_atlas.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "support/scene_fixture.h"

#include <cmath>

using namespace eng;
using offroad::testing::SceneFixture;

namespace {

// Each test starts from an empty scene with a bare Ground object and a 2 by 2 atlas, so sprite
// indices run from 0 to 3. Shapes hang under Ground because project() gathers receivers from
// there; decals are created outside it and are not candidates themselves.
class DecalProjectorTest : public SceneFixture {
protected:
    void SetUp() override {
        loadInline(R"({"objects": []})");
        ground = engine().createObject("Ground");
        atlas = TextureAtlas::grid("Mud", std::make_shared<Material>(nullptr), 2, 2);
    }

    // A shape under Ground: the built-in 10 m plane (facing up) or quad (a wall facing -z).
    Object* shape(const char* primitive, Vec3 at, Vec3 euler = {}) {
        Object* o = engine().createObject(primitive, &ground->transform());
        o->transform().setPosition(at);
        o->transform().setEulerAngles(euler);
        o->addComponent<MeshFilter>()->mesh = Mesh::primitive(primitive);
        o->addComponent<MeshRenderer>();
        return o;
    }

    // The size goes into the local scale, so in the decal's own space the box is a unit cube from
    // -0.5 to 0.5 on each axis, whatever its size in metres.
    Decal* decal(Vec3 at, Vec3 size, float yaw = 0, int sprite = 0) {
        Object* o = engine().createObject("Decal");
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0, yaw, 0});
        o->transform().setLocalScale(size);
        auto* d = o->addComponent<Decal>();
        d->atlas = atlas;
        d->sprite = sprite;
        return d;
    }

    // Gathers the receivers afresh on each call, so shapes added or destroyed since the last
    // projection count. The result is the number of triangles made, 0 when nothing takes the
    // decal.
    int project(Decal* d) { return d->Project(gatherDecalReceivers(*ground)); }

    Object* ground = nullptr;
    std::shared_ptr<TextureAtlas> atlas;
};

} // namespace

TEST_F(DecalProjectorTest, BoxOnFlatGroundGivesItsFootprintAtTheSpriteCoordinates) {
    shape("plane", {0, 0, 0});
    // The box spans y from -0.5 to 1.5, so the plane at 0 cuts through it. Its corners lie about
    // 1.8 m from (1, 2) at any yaw, well inside the plane's 5 m half width, so no edge trims the
    // footprint.
    Decal* d = decal({1, 0.5f, 2}, {2, 2, 3}, 30, 3);
    // Stops here on an empty mesh, since the loops below would then have nothing to check.
    ASSERT_GT(project(d), 0);
    const DynamicMesh& m = d->projector->mesh;
    const Mat4 toWorld = d->localToWorldMatrix();
    const Rect r = atlas->sprite(3);
    float area = 0;
    for (int t = 0; t < m.triangleCount(); ++t) {
        // The projector's mesh is in the decal's local space. Area and facing have to be measured
        // in world space, where the box's scale and yaw are applied.
        Vec3 a = toWorld.multiplyPoint3x4(m.vertices()[m.triangles()[t * 3]]);
        Vec3 b = toWorld.multiplyPoint3x4(m.vertices()[m.triangles()[t * 3 + 1]]);
        Vec3 c = toWorld.multiplyPoint3x4(m.vertices()[m.triangles()[t * 3 + 2]]);
        area += (b - a).cross(c - a).magnitude() * 0.5f;
        // Same winding as the ground, so it faces up like it.
        EXPECT_GT((b - a).cross(c - a).y, 0.0f);
    }
    EXPECT_NEAR(area, 2.0f * 3.0f, 1e-3f); // the box's footprint, wholly on the plane
    for (size_t i = 0; i < m.vertices().size(); ++i) {
        Vec3 p = m.vertices()[i];
        Vec3 w = toWorld.multiplyPoint3x4(p);
        EXPECT_NEAR(w.y, d->lift, 1e-4f); // just above the ground
        // Compared in local space, where the clipping limits are plain halves even though the box
        // is turned by 30 degrees in the world.
        EXPECT_LE(std::fabs(p.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.z), 0.5f + 1e-5f);
        Vec2 uv = m.uvs()[i];
        EXPECT_GE(uv.x, r.x - 1e-5f);
        EXPECT_LE(uv.x, r.xMax() + 1e-5f);
        EXPECT_GE(uv.y, r.y - 1e-5f);
        EXPECT_LE(uv.y, r.yMax() + 1e-5f);
        // The matrix carries the box's scale of 2, 2 and 3, so the normal has to be brought back
        // to unit length before its y can be compared with 1.
        EXPECT_NEAR(toWorld.multiplyVector(m.normals()[i]).normalized().y, 1.0f, 1e-4f);
    }
    // Drawn by itself until combined.
    ASSERT_NE(d->object().getComponent<MeshRenderer>(), nullptr);
    // Compares addresses: the renderer has to share the atlas's own material, not hold an equal
    // copy.
    EXPECT_EQ(d->object().getComponent<MeshRenderer>()->sharedMaterial(), atlas->material.get());
    EXPECT_EQ(d->object().getComponent<MeshFilter>()->mesh->triangleCount(), m.triangleCount());
}

TEST_F(DecalProjectorTest, OnlyGroundFacingUpInsideTheBoxTakesTheDecal) {
    // The box reaches 1 m from the origin on each axis. The far plane covers x from 35 to 45 and
    // so misses it, while the wall crosses it but has a level normal. At 45 degrees the normal's y
    // is still about 0.71, which counts as facing up.
    struct Case {
        const char* what;
        const char* primitive;
        Vec3 at, euler;
        bool receives;
    } cases[] = {
        {"plane inside", "plane", {0, 0, 0}, {}, true},
        {"plane below the box", "plane", {0, -5, 0}, {}, false},
        {"plane beside the box", "plane", {40, 0, 0}, {}, false},
        {"wall through the box", "quad", {0, 0, 0}, {}, false},
        {"upside-down plane", "plane", {0, 0, 0}, {180, 0, 0}, false},
        {"plane tilted 45 degrees", "plane", {0, 0, 0}, {45, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* s = shape(c.primitive, c.at, c.euler);
        Decal* d = decal({0, 0, 0}, {2, 2, 2});
        EXPECT_EQ(project(d) > 0, c.receives);
        // Removed at once, or the next case would still find this shape under Ground and could
        // pass or fail because of it.
        engine().destroyImmediate(s);
    }
}

TEST_F(DecalProjectorTest, ProjectingAgainRefillsTheGeometry) {
    shape("plane", {0, 0, 0});
    Decal* d = decal({0, 0, 0}, {2, 2, 2});
    int first = project(d);
    // Projecting twice must replace the triangles. If the second call appended, the mesh would
    // hold twice the first count.
    EXPECT_EQ(project(d), first);
    EXPECT_EQ(d->projector->mesh.triangleCount(), first);
}
