#pragma once

#include "platform/math/mat4.h"
#include "platform/render/mesh.h"

#include <functional>
#include <memory>

namespace eng {

// Builds meshes in code from simple solids (for jeeps, trees, rocks, props). Each shape
// is placed by the builder's current transform and painted with its current colour
// (vertex colours, which the lit and terrain shaders multiply in), so a whole model in
// several colours is one mesh and one draw call. Sizes in metres; cylinders, cones and
// wheels have segments around their axis.
//
//   MeshBuilder b;
//   b.setColor(paint).roundedBox({0, 0.9f, 0}, {1.8f, 0.8f, 4.0f}, 0.15f);
//   b.setColor(tyre).wheel({-0.95f, 0.45f, 1.3f}, 0.45f, 0.35f, 20, 10, 0.04f);
//   std::shared_ptr<Mesh> jeep = b.build("jeep");
class MeshBuilder {
public:
    MeshBuilder& setColor(Color c) {
        color_ = c;
        return *this;
    }
    // Every following shape is carried by this matrix (positions and normals).
    MeshBuilder& setTransform(const Mat4& m);
    // Following triangles go to this submesh (its own material).
    MeshBuilder& setSubmesh(int index);

    // A box; every face has its own normals and texture coordinates 0..1.
    MeshBuilder& box(Vec3 center, Vec3 size);
    // A box with edges and corners rounded to `radius`, `segments` steps per rounding.
    MeshBuilder& roundedBox(Vec3 center, Vec3 size, float radius, int segments = 3);
    // A cylinder standing along y.
    MeshBuilder& cylinder(Vec3 center, float radius, float height, int segments = 16,
                          bool caps = true);
    // A wheel turning about x: a tyre of `width` with `treadBlocks` raised blocks
    // (grooves `treadDepth` deep between them) and flat side walls.
    MeshBuilder& wheel(Vec3 center, float radius, float width, int segments = 24,
                       int treadBlocks = 12, float treadDepth = 0.03f);
    MeshBuilder& sphere(Vec3 center, float radius, int segments = 16, int rings = 10);
    // A cone standing along y on its base.
    MeshBuilder& cone(Vec3 baseCenter, float radius, float height, int segments = 12,
                      bool base = true);
    // A grid of cells facing up, `size` (x, z) across, centred; an optional height and
    // colour per vertex from its x, z. A skirt hangs `skirt` metres down from the edges,
    // hiding cracks where pieces of different detail meet.
    MeshBuilder& planeGrid(Vec3 center, Vec2 size, int cellsX, int cellsZ,
                           const std::function<float(float, float)>& height = nullptr,
                           const std::function<Color(float, float)>& color = nullptr,
                           float skirt = 0);
    // A flat quad over four corners (clockwise seen from its front).
    MeshBuilder& quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
    // Another mesh, carried by `m` then by the builder's transform, painted with its own
    // colours (or the current colour when it has none); into the current submesh, or
    // submesh by submesh with `keepSubmeshes`.
    MeshBuilder& append(const Mesh& mesh, const Mat4& m = Mat4::identity(),
                        bool keepSubmeshes = false);

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    std::shared_ptr<Mesh> build(const std::string& name = "") const;
    void buildInto(Mesh& mesh) const;
    void clear();

private:
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv);
    // A triangle turned, if needed, so that its front faces `outward`.
    void triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward);
    void quadIndices(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward);

    Mat4 m_;
    Mat4 normalM_;
    Color color_ = Color::white();
    int submesh_ = 0;
    std::vector<Vec3> positions_, normals_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    std::vector<std::vector<uint32_t>> indices_{1};
};

} // namespace eng
