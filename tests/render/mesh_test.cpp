// Meshes built in code: fronts face out, normals agree, bounds hold every vertex.
#include "platform/render/bounds.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using eng::Mesh;
using eng::MeshBuilder;
using eng::Vec3;

// One solid to build, with what its finished mesh must measure.
struct Shape {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    Vec3 center;  // inside the solid: every front of a convex one faces away from it
    float volume; // cubic metres, roughly (faceted and rounded solids hold less)
    // When false, the per-triangle test against the centre is skipped, since a tread may have
    // faces that turn towards it. Signed volume and normals are still checked.
    bool convex = true;
};

class ClosedShapes : public ::testing::TestWithParam<Shape> {};

// Checks winding in two ways: triangle by triangle against a point inside the solid, and as a
// whole by signed volume, which also works for shapes that are not convex.
TEST_P(ClosedShapes, FrontsAndNormalsFaceOutward) {
    MeshBuilder b;
    GetParam().build(b);
    auto mesh = b.build();
    ASSERT_GT(mesh->triangleCount(), 0);
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    int inward = 0, badNormals = 0;
    float volume = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
        Vec3 a = v[t[i]], bb = v[t[i + 1]], c = v[t[i + 2]];
        // Points out of the front of the triangle. Its length is twice the area, so it is near
        // zero for slivers.
        Vec3 face = (bb - a).cross(c - a);
        // Signed volume: positive only when the fronts of a closed surface face out.
        volume += a.dot(bb.cross(c)) / 6.0f;
        // A sliver has no dependable direction, so it skips the facing checks, but its volume is
        // already added.
        if (face.sqrMagnitude() < 1e-12f) continue; // a sliver at a pole or tip
        // From the inner point to the triangle's middle. That point must lie strictly inside: a
        // face running through it would give a dot product of zero and count as inward.
        Vec3 out = (a + bb + c) / 3.0f - GetParam().center;
        if (GetParam().convex && face.dot(out) <= 0) ++inward;
        // Smooth shapes may have corner normals that lean away from the face, so a normal is bad
        // when it points against the face, not when it merely differs.
        for (int k = 0; k < 3; ++k)
            if (n[t[i + k]].dot(face) < -1e-4f) ++badNormals;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(badNormals, 0);
    EXPECT_NEAR(volume, GetParam().volume, GetParam().volume * 0.12f);
    // Each vertex is pulled a ten-thousandth of the way to the centre first, so rounding on the
    // very edge of the bounds does not fail the test.
    for (const Vec3& p : v)
        EXPECT_TRUE(mesh->bounds().contains(p + (mesh->bounds().center - p) * 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(
    Builder, ClosedShapes,
    ::testing::Values(
        Shape{"box",
              [](MeshBuilder& b) {
                  b.box({1, 2, 3}, {2, 1, 4});
              },
              {1, 2, 3},
              8},
        Shape{"roundedBox",
              [](MeshBuilder& b) {
                  // The full block would be 2 * 1 * 3 = 6; rounding takes some of that away.
                  b.roundedBox({0, 1, 0}, {2, 1, 3}, 0.3f, 3);
              },
              {0, 1, 0},
              5.7f},
        Shape{"cylinder",
              [](MeshBuilder& b) {
                  // A 12-sided prism: the base is 0.5 * 12 * 0.25 * sin 30 = 0.75, times the
                  // height 2 gives 1.5.
                  b.cylinder({0, 0, 0}, 0.5f, 2, 12);
              },
              {0, 0, 0},
              1.5f},
        Shape{"wheel",
              [](MeshBuilder& b) {
                  b.wheel({0, 0.5f, 0}, 0.5f, 0.3f, 24, 0, 0);
              },
              {0, 0.5f, 0},
              0.23f},
        Shape{"treadedWheel",
              [](MeshBuilder& b) {
                  b.wheel({0, 0.5f, 0}, 0.5f, 0.3f, 24, 8, 0.05f);
              },
              {0, 0.5f, 0},
              0.215f,
              false},
        Shape{"sphere",
              [](MeshBuilder& b) {
                  b.sphere({0, 0, 5}, 2, 12, 8);
              },
              {0, 0, 5},
              31.0f},
        Shape{"cone",
              [](MeshBuilder& b) {
                  b.cone({0, 0, 0}, 1, 3, 10);
              },
              {0, 0.5f, 0},
              3.0f},
        Shape{"mirroredBox",
              [](MeshBuilder& b) {
                  // A scale of -1 on one axis reverses the winding. Unless the builder turns the
                  // triangles back, the volume comes out as -1.
                  b.setTransform(eng::Mat4::scale({-1, 1, 1})).box({0, 0, 0}, {1, 1, 1});
              },
              {0, 0, 0},
              1},
        Shape{"turnedWheel",
              [](MeshBuilder& b) {
                  // Turned and moved at once, so the normals have to turn with the vertices
                  // without picking up the offset.
                  b.setTransform(eng::Mat4::trs({3, 0, 0}, eng::Quat::euler(0, 90, 0), {1, 1, 1}))
                      .wheel({0, 0, 0}, 0.4f, 0.3f, 24, 10, 0.03f);
              },
              {3, 0, 0},
              0.145f,
              false}),
    [](const auto& info) { return std::string(info.param.name); });

// Colour and submesh are builder state: each setting applies to the shapes added after it, which
// is why the calls come before box and cylinder.
TEST(MeshBuilderTest, PaintsShapesAndKeepsSubmeshesApart) {
    MeshBuilder b;
    b.setColor(eng::Color::red()).box({0, 0, 0}, {1, 1, 1});
    b.setSubmesh(1).setColor(eng::Color::blue()).cylinder({0, 1, 0}, 0.2f, 1, 8);
    auto m = b.build("two");
    ASSERT_EQ(m->subMeshCount(), 2);
    // Six faces of two triangles each.
    EXPECT_EQ(m->triangleCount(0), 12);
    EXPECT_GT(m->triangleCount(1), 0);
    // Vertices keep the order in which shapes were added, so the first belongs to the box and the
    // last to the cylinder.
    EXPECT_EQ(m->colors().front(), eng::Color::red());
    EXPECT_EQ(m->colors().back(), eng::Color::blue());
    EXPECT_EQ(m->colors().size(), m->vertices().size());
}

TEST(MeshBuilderTest, PlaneGridFollowsTheHeightAndFacesUp) {
    MeshBuilder b;
    auto height = [](float x, float) { return 0.5f * x; }; // a 0.5 slope along x
    b.planeGrid({0, 0, 0}, {10, 10}, 10, 10, height);
    auto m = b.build();
    // 10 by 10 cells need 11 * 11 = 121 shared vertices and 10 * 10 * 2 = 200 triangles.
    EXPECT_EQ(m->vertexCount(), 121);
    EXPECT_EQ(m->triangleCount(), 200);
    // The grid is centred, so x ends at 5 and the height there is 0.5 * 5 = 2.5.
    EXPECT_NEAR(m->bounds().max().y, 2.5f, 1e-5f);
    // The slope rises 0.5 per unit of x, so its upward normal leans back towards -x by the same
    // amount.
    Vec3 expected = Vec3{-0.5f, 1, 0}.normalized();
    for (const Vec3& n : m->normals())
        EXPECT_LT((n - expected).magnitude(), 1e-4f);
}

TEST(MeshTest, RecalculatedNormalsOfAFlatQuadPointAtItsFront) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // For the first triangle (0, 1, 0) cross (1, 1, 0) is (0, 0, -1), the side from which the
    // corners run clockwise.
    m.setTriangles({0, 1, 2, 0, 2, 3}); // clockwise seen from -z
    m.recalculateNormals();
    for (const Vec3& n : m.normals())
        EXPECT_EQ(n, (Vec3{0, 0, -1}));
    EXPECT_EQ(m.bounds().center, (Vec3{0.5f, 0.5f, 0}));
}

TEST(MeshTest, ChangesBumpTheVersionAndBoundsFollowTheVertices) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    uint64_t v = m.version();
    // Asking for the editable vertices is enough to raise the version, and the bounds must take in
    // a write made through the returned reference.
    m.editVertices()[1] = {4, 0, 0};
    EXPECT_GT(m.version(), v);
    EXPECT_FLOAT_EQ(m.bounds().max().x, 4);
    v = m.version();
    // Filling submesh 2 makes the count 3, although 0 and 1 were not both given triangles.
    m.setTriangles({0, 1, 2}, 2);
    EXPECT_GT(m.version(), v);
    EXPECT_EQ(m.subMeshCount(), 3);
}

TEST(MeshTest, ReleasedDataKeepsCountsAndBoundsUntilNewDataArrives) {
    MeshBuilder b;
    b.box({0, 1, 0}, {2, 2, 2});
    std::shared_ptr<Mesh> m = b.build("box");
    // Taken before the release, because afterwards the arrays are empty and there is nothing left
    // to count.
    const int vertices = m->vertexCount(), triangles = m->triangleCount();
    const eng::Bounds bounds = m->bounds();
    const uint64_t version = m->version();
    m->releaseCpuData();
    EXPECT_TRUE(m->released());
    EXPECT_TRUE(m->vertices().empty());
    EXPECT_TRUE(m->triangles(0).empty());
    EXPECT_EQ(m->vertexCount(), vertices);
    EXPECT_EQ(m->triangleCount(), triangles);
    EXPECT_EQ(m->triangleCount(0), triangles);
    EXPECT_EQ(m->bounds().max(), bounds.max());
    EXPECT_EQ(m->version(), version) << "nothing to upload again";
    // A copy of a released mesh has no vertices to count either, so the remembered count must be
    // copied too.
    Mesh copy(*m);
    EXPECT_EQ(copy.vertexCount(), vertices);
    // New data replaces the remembered counts: 3 vertices and 1 triangle, not the box's.
    m->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m->setTriangles({0, 1, 2});
    EXPECT_FALSE(m->released());
    EXPECT_EQ(m->vertexCount(), 3);
    EXPECT_EQ(m->triangleCount(), 1);
}

TEST(MeshTest, PrimitivesAreSharedAndKnown) {
    for (const char* name : {"cube", "sphere", "cylinder", "plane", "quad"}) {
        auto a = Mesh::primitive(name);
        ASSERT_TRUE(a) << name;
        // Compares pointers: a second request gives the same mesh, so an edit to a primitive would
        // show wherever it is used.
        EXPECT_EQ(a, Mesh::primitive(name));
        EXPECT_EQ(a->primitiveName(), name);
        EXPECT_TRUE(a->colors().empty());
    }
    // An unknown name gives null, not a substitute shape.
    EXPECT_FALSE(Mesh::primitive("teapot"));
    EXPECT_EQ(Mesh::primitive("cube")->bounds().size(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Mesh::primitive("quad")->normals()[0], (Vec3{0, 0, -1}));
}

TEST(BoundsTest, TransformedBoxHoldsTheTurnedCorners) {
    eng::Bounds b{{0, 0, 0}, {1, 2, 3}};
    // A quarter turn about y swaps the x and z half sizes, so (1, 2, 3) becomes (3, 2, 1); the
    // offset moves just the centre.
    eng::Bounds t = b.transformed(eng::Mat4::trs({5, 0, 0}, eng::Quat::euler(0, 90, 0), {1, 1, 1}));
    EXPECT_EQ(t.center, (Vec3{5, 0, 0}));
    EXPECT_NEAR(t.extents.x, 3, 1e-5f);
    EXPECT_NEAR(t.extents.y, 2, 1e-5f);
    EXPECT_NEAR(t.extents.z, 1, 1e-5f);
}

TEST(FrustumTest, KeepsWhatIsAheadWithinTheFarPlane) {
    eng::Mat4 proj = eng::Mat4::perspective(60, 1, 0.3f, 100);
    eng::Frustum f = eng::Frustum::fromMatrix(proj);
    // Boxes have half size 1. At z = 10 the 60 degree view reaches 10 * tan 30 = 5.77 to the side,
    // so the box at x = 6, starting at 5, still counts. The one at z = 100.5 starts at 99.5,
    // before the far plane at 100.
    struct Case {
        Vec3 center;
        bool inside;
    } cases[] = {{{0, 0, 10}, true},   {{0, 0, -10}, false}, {{0, 0, 150}, false},
                 {{50, 0, 10}, false}, {{6, 0, 10}, true},   {{0, 0, 100.5f}, true}};
    for (auto& c : cases)
        EXPECT_EQ(f.intersects({c.center, {1, 1, 1}}), c.inside)
            << c.center.x << "," << c.center.y << "," << c.center.z;
}

} // namespace
