/*
 * Generates vertices and triangle indices for simple solids and collects them in growing arrays
 * that become a Mesh. Shapes work in the builder's own space; vertex() applies the current
 * transform and colour as it stores a point, so later changes to either leave earlier shapes
 * alone. The generated shapes pass their indices through triangle(), which fixes the winding from
 * an outward hint, while append() copies another mesh's indices and corrects them only for
 * mirroring. buildInto() copies the result out, so the builder can go on adding afterwards.
 */
#include "platform/render/mesh_builder.h"

#include <cmath>

namespace eng {

namespace {

// Angle 0 lies on +z and grows towards +x: a quarter turn at radius 2 gives (2, 0, 0).
Vec3 ringPoint(float angle, float radius) {
    return {std::sin(angle) * radius, 0, std::cos(angle) * radius};
}

} // namespace

// Replaces the previous transform rather than adding to it. Normals need the inverse transpose to
// stay perpendicular under uneven scale: stretching x by 2 takes the normal (1, 1, 0) to (0.5, 1,
// 0) before it is normalised. The matrix must therefore be invertible.
MeshBuilder& MeshBuilder::setTransform(const Mat4& m) {
    m_ = m;
    normalM_ = m.inverse().transposed();
    return *this;
}

MeshBuilder& MeshBuilder::setSubmesh(int index) {
    submesh_ = std::max(index, 0);
    // triangle() indexes this list without a check, so it has to exist before any shape is added.
    if (static_cast<size_t>(submesh_) >= indices_.size()) indices_.resize(submesh_ + 1);
    return *this;
}

// Pushes one entry to each of the four arrays, which keeps them parallel, and returns the index
// for use in triangles. Nothing is shared between calls: equal points become separate vertices.
uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, Vec2 uv) {
    positions_.push_back(m_.multiplyPoint3x4(p));
    normals_.push_back(normalM_.multiplyVector(n).normalized());
    colors_.push_back(color_);
    uvs_.push_back(uv);
    return static_cast<uint32_t>(positions_.size() - 1);
}

// The stored positions are already transformed, so the hint is carried into the same space before
// comparing. Only the sign of the dot product counts, so the hint need not be unit length. Because
// winding is judged after the transform, a mirroring matrix is handled too. A triangle without
// area gives 0 and keeps its order.
void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    Vec3 pa = positions_[a], pb = positions_[b], pc = positions_[c];
    Vec3 out = normalM_.multiplyVector(outward);
    auto& list = indices_[submesh_];
    // (b - a) x (c - a) points out of a clockwise front face in our left-handed frame.
    if ((pb - pa).cross(pc - pa).dot(out) < 0) std::swap(b, c);
    list.insert(list.end(), {a, b, c});
}

// The corners must run round the outline, in either direction; the quad is split along a-c and
// each half is turned on its own.
void MeshBuilder::quadIndices(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
    triangle(a, b, c, outward);
    triangle(a, c, d, outward);
}

MeshBuilder& MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // The normal comes from the first three corners, so d should lie in their plane. As it also
    // serves as the hint, the corner order alone decides which way the quad faces.
    Vec3 n = (b - a).cross(c - a).normalized();
    uint32_t i0 = vertex(a, n, {0, 1}), i1 = vertex(b, n, {1, 1}), i2 = vertex(c, n, {1, 0}),
             i3 = vertex(d, n, {0, 0});
    quadIndices(i0, i1, i2, i3, n);
    return *this;
}

MeshBuilder& MeshBuilder::box(Vec3 center, Vec3 size) {
    Vec3 h = size * 0.5f;
    // Each face: its normal and the viewer's up seen from outside.
    const Vec3 normals[6] = {Vec3::right(), Vec3::left(),    Vec3::up(),
                             Vec3::down(),  Vec3::forward(), Vec3::back()};
    const Vec3 ups[6] = {Vec3::up(),   Vec3::up(), Vec3::forward(),
                         Vec3::back(), Vec3::up(), Vec3::up()};
    for (int f = 0; f < 6; ++f) {
        Vec3 n = normals[f], up = ups[f];
        // Gives the viewer's right in the left-handed frame: for the back face, (0, 0, -1) x (0,
        // 1, 0) = (1, 0, 0).
        Vec3 right = n.cross(up);
        // Scaling by h component by component picks out the half size along each direction. For
        // size (2, 4, 6) the right face is centred 1 along x and reaches 2 in y and 3 in z.
        Vec3 c = center + n.scale(h);
        Vec3 r = right.scale(h), u = up.scale(h);
        uint32_t a = vertex(c - r + u, n, {0, 1}), b = vertex(c + r + u, n, {1, 1}),
                 cc = vertex(c + r - u, n, {1, 0}), d = vertex(c - r - u, n, {0, 0});
        quadIndices(a, b, cc, d, n);
    }
    return *this;
}

// Lays a grid over each face of the sharp box, then pulls every grid point to `radius` from the
// nearest point of an inner box. Over the flat middle that moves nothing; near edges and corners
// it forms the rounding. Neighbouring faces have the same points and normals along their common
// edge, so they meet without a gap or a shading seam.
MeshBuilder& MeshBuilder::roundedBox(Vec3 center, Vec3 size, float radius, int segments) {
    Vec3 h = size * 0.5f;
    // A larger radius would make the inner box negative and turn the clamp ranges below inside
    // out.
    radius = std::min({radius, h.x, h.y, h.z});
    if (radius <= 1e-4f || segments < 1) return box(center, size);
    Vec3 inner = h - Vec3{radius, radius, radius};
    // Grid lines along one axis: through the rounded band, then the flat middle.
    auto lines = [&](float half) {
        std::vector<float> v;
        for (int i = 0; i <= segments; ++i)
            v.push_back(-half + radius * i / segments);
        for (int i = 0; i <= segments; ++i)
            v.push_back(half - radius + radius * i / segments);
        return v;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2) {
            // The two axes that span the face; for axis 1 (y) they are 2 (z) and 0 (x).
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            std::vector<float> us = lines(h[ua]), vs = lines(h[va]);
            Vec3 faceN;
            faceN[axis] = static_cast<float>(side);
            uint32_t first = static_cast<uint32_t>(positions_.size());
            for (size_t j = 0; j < vs.size(); ++j)
                for (size_t i = 0; i < us.size(); ++i) {
                    Vec3 p;
                    p[axis] = side * h[axis];
                    p[ua] = us[i];
                    p[va] = vs[j];
                    // Nearest point of the inner box. In the flat middle it differs from p along
                    // the face axis only, so n is the face normal; in a corner it differs along
                    // all three.
                    Vec3 core{clamp(p.x, -inner.x, inner.x), clamp(p.y, -inner.y, inner.y),
                              clamp(p.z, -inner.z, inner.z)};
                    Vec3 n = (p - core).normalized();
                    if (n.sqrMagnitude() == 0) n = faceN;
                    Vec2 uv{(us[i] + h[ua]) / (2 * h[ua]), (vs[j] + h[va]) / (2 * h[va])};
                    vertex(center + core + n * radius, n, uv);
                }
            uint32_t w = static_cast<uint32_t>(us.size());
            for (uint32_t j = 0; j + 1 < vs.size(); ++j)
                for (uint32_t i = 0; i + 1 < w; ++i) {
                    // Rows are w vertices long, so a + w is the same column one row up. The order
                    // round the cell differs in handedness between the two sides, which the faceN
                    // hint settles.
                    uint32_t a = first + j * w + i;
                    quadIndices(a, a + 1, a + 1 + w, a + w, faceN);
                }
        }
    return *this;
}

MeshBuilder& MeshBuilder::cylinder(Vec3 center, float radius, float height, int segments,
                                   bool caps) {
    segments = std::max(segments, 3);
    float hh = height * 0.5f;
    uint32_t first = static_cast<uint32_t>(positions_.size());
    // Runs one step past the last segment: the closing pair repeats the first position but with u
    // = 1, so the texture doesn't run backwards across the final segment. Each step stores the
    // bottom vertex, then the top, which the index arithmetic below relies on.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        Vec3 n = ringPoint(a, 1);
        float u = static_cast<float>(i) / segments;
        vertex(center + n * radius + Vec3{0, -hh, 0}, n, {u, 0});
        vertex(center + n * radius + Vec3{0, hh, 0}, n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t b0 = first + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        Vec3 out = ringPoint(2 * kPi * (i + 0.5f) / segments, 1);
        quadIndices(t0, t1, b1, b0, out);
    }
    if (caps)
        for (int side = -1; side <= 1; side += 2) {
            // The caps get vertices of their own because their normals point along y while the
            // wall's point outwards.
            Vec3 n{0, static_cast<float>(side), 0};
            Vec3 c = center + n * hh;
            uint32_t mid = vertex(c, n, {0.5f, 0.5f});
            uint32_t ring = static_cast<uint32_t>(positions_.size());
            for (int i = 0; i <= segments; ++i) {
                Vec3 r = ringPoint(2 * kPi * i / segments, 1);
                vertex(c + r * radius, n, {0.5f + r.x * 0.5f, 0.5f + r.z * 0.5f});
            }
            for (int i = 0; i < segments; ++i)
                triangle(mid, ring + i, ring + i + 1, n);
        }
    return *this;
}

MeshBuilder& MeshBuilder::wheel(Vec3 center, float radius, float width, int segments,
                                int treadBlocks, float treadDepth) {
    treadBlocks = std::max(treadBlocks, 0);
    // Each block and each groove takes perHalf segments, so the count is fitted to the pattern: 50
    // segments with 10 blocks give 50 / 20 = 2 per half and 2 * 10 * 2 = 40 in all. Too few
    // segments still give one per half.
    int perHalf = treadBlocks > 0 ? std::max(1, segments / (2 * treadBlocks)) : 1;
    int count = treadBlocks > 0 ? 2 * treadBlocks * perHalf : std::max(segments, 3);
    auto radiusOf = [&](int seg) {
        if (treadBlocks == 0) return radius;
        // Even runs are raised blocks and odd runs are grooves, beginning with a block at angle 0.
        return (seg / perHalf) % 2 == 0 ? radius : radius - treadDepth;
    };
    // A point on the tyre at angle a (about x, from +z towards +y), radius r, side x.
    auto at = [&](float a, float r, float x) {
        return center + Vec3{x, std::sin(a) * r, std::cos(a) * r};
    };
    auto radial = [](float a) { return Vec3{0, std::sin(a), std::cos(a)}; };
    float hw = width * 0.5f;
    for (int s = 0; s < count; ++s) {
        float a0 = 2 * kPi * s / count, a1 = 2 * kPi * (s + 1) / count;
        float r = radiusOf(s);
        // Tread surface.
        Vec3 n0 = radial(a0), n1 = radial(a1);
        float u0 = static_cast<float>(s) / count, u1 = static_cast<float>(s + 1) / count;
        uint32_t p0 = vertex(at(a0, r, -hw), n0, {u0, 0}), p1 = vertex(at(a0, r, hw), n0, {u0, 1}),
                 p2 = vertex(at(a1, r, hw), n1, {u1, 1}), p3 = vertex(at(a1, r, -hw), n1, {u1, 0});
        quadIndices(p0, p1, p2, p3, radial((a0 + a1) * 0.5f));
        // Step up or down to the next block.
        float rn = radiusOf((s + 1) % count);
        if (rn != r) {
            Vec3 tangent{0, std::cos(a1), -std::sin(a1)}; // direction of increasing angle
            // When the next segment is lower, the step wall looks forward into the groove; when it
            // is higher, it looks back.
            Vec3 face = rn < r ? tangent : tangent * -1.0f;
            uint32_t q0 = vertex(at(a1, r, -hw), face, {u1, 0}),
                     q1 = vertex(at(a1, r, hw), face, {u1, 1}),
                     q2 = vertex(at(a1, rn, hw), face, {u1, 1}),
                     q3 = vertex(at(a1, rn, -hw), face, {u1, 0});
            quadIndices(q0, q1, q2, q3, face);
        }
        // Side walls.
        for (int side = -1; side <= 1; side += 2) {
            Vec3 n{static_cast<float>(side), 0, 0};
            uint32_t c = vertex(center + n * hw, n, {0.5f, 0.5f});
            uint32_t e0 = vertex(at(a0, r, side * hw), n,
                                 {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)});
            uint32_t e1 = vertex(at(a1, r, side * hw), n,
                                 {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)});
            triangle(c, e0, e1, n);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::sphere(Vec3 center, float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    uint32_t first = static_cast<uint32_t>(positions_.size());
    // Stores rings + 1 rows of segments + 1 vertices. The pole rows hold a full row at one
    // position, and the last column repeats the first with u = 1 for the texture seam.
    for (int j = 0; j <= rings; ++j) {
        float polar = kPi * j / rings; // 0 at the top
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * i / segments;
            Vec3 n{std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a)};
            vertex(center + n * radius, n,
                   {static_cast<float>(i) / segments, 1.0f - static_cast<float>(j) / rings});
        }
    }
    uint32_t w = static_cast<uint32_t>(segments + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(rings); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            uint32_t a = first + j * w + i, b = a + 1, c = a + w + 1, d = a + w;
            // The stored positions have been transformed, so the centre has to be as well before
            // subtracting.
            Vec3 out = (positions_[a] + positions_[c]) * 0.5f - m_.multiplyPoint3x4(center);
            // The outward hint is in world space here; undo the normal matrix on it.
            Vec3 local = m_.transposed().multiplyVector(out);
            // In the top row a and b are both the pole, and in the bottom row c and d are, so the
            // half that would have no area is left out. 16 segments and 10 rings give 2 * 16 * 9 =
            // 288 triangles.
            if (j > 0) triangle(a, b, c, local);
            if (j + 1 < static_cast<uint32_t>(rings)) triangle(a, c, d, local);
        }
    return *this;
}

MeshBuilder& MeshBuilder::cone(Vec3 baseCenter, float radius, float height, int segments,
                               bool base) {
    segments = std::max(segments, 3);
    // The side's normal rises by radius / height for each unit outwards: a cone of radius 1 and
    // height 1 has normals leaning up by 45 degrees. The lower limit on height avoids dividing by
    // zero.
    float slope = radius / std::max(height, 1e-4f);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        float am = (a0 + a1) * 0.5f;
        auto normal = [&](float a) { return (ringPoint(a, 1) + Vec3{0, slope, 0}).normalized(); };
        uint32_t p0 = vertex(baseCenter + ringPoint(a0, radius), normal(a0),
                             {static_cast<float>(i) / segments, 0});
        uint32_t p1 = vertex(baseCenter + ringPoint(a1, radius), normal(a1),
                             {static_cast<float>(i + 1) / segments, 0});
        // Each segment has its own tip vertex with the normal of its middle, since no single
        // normal suits all sides at the point.
        uint32_t tip =
            vertex(baseCenter + Vec3{0, height, 0}, normal(am), {(i + 0.5f) / segments, 1});
        triangle(p0, p1, tip, normal(am));
    }
    if (base) {
        Vec3 n = Vec3::down();
        uint32_t mid = vertex(baseCenter, n, {0.5f, 0.5f});
        uint32_t ring = static_cast<uint32_t>(positions_.size());
        for (int i = 0; i <= segments; ++i) {
            Vec3 r = ringPoint(2 * kPi * i / segments, 1);
            vertex(baseCenter + r * radius, n, {0.5f + r.x * 0.5f, 0.5f + r.z * 0.5f});
        }
        for (int i = 0; i < segments; ++i)
            triangle(mid, ring + i, ring + i + 1, n);
    }
    return *this;
}

MeshBuilder& MeshBuilder::planeGrid(Vec3 center, Vec2 size, int cellsX, int cellsZ,
                                    const std::function<float(float, float)>& height,
                                    const std::function<Color(float, float)>& color, float skirt) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    float dx = size.x / cellsX, dz = size.y / cellsZ;
    float x0 = center.x - size.x * 0.5f, z0 = center.z - size.y * 0.5f;
    uint32_t first = static_cast<uint32_t>(positions_.size());
    Color keep = color_;
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            float x = x0 + i * dx, z = z0 + j * dz;
            float y = center.y;
            Vec3 n = Vec3::up();
            if (height) {
                // The height function receives x and z in builder space, before the transform, and
                // its result is added to center.y.
                y += height(x, z);
                // Central differences of the height field give the slope.
                float ex = 0.5f * dx, ez = 0.5f * dz;
                // Samples lie half a cell either side, so the function must also accept points
                // just outside the grid. For a height of 0.5 * x and dx = 2, hx = 0.5 - (-0.5) = 1
                // and the normal is (-0.5, 1, 0) before normalising.
                float hx = height(x + ex, z) - height(x - ex, z);
                float hz = height(x, z + ez) - height(x, z - ez);
                n = Vec3{-hx / (2 * ex), 1, -hz / (2 * ez)}.normalized();
            }
            if (color) color_ = color(x, z);
            vertex({x, y, z}, n, {static_cast<float>(i) / cellsX, static_cast<float>(j) / cellsZ});
        }
    // The per-vertex colours went through color_, so the caller's colour is put back for later
    // shapes.
    color_ = keep;
    uint32_t w = static_cast<uint32_t>(cellsX + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(cellsZ); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(cellsX); ++i) {
            uint32_t a = first + j * w + i;
            quadIndices(a, a + 1, a + 1 + w, a + w, Vec3::up());
        }
    if (skirt > 0) {
        // The four edges as runs of grid vertices, with the way each faces.
        struct Edge {
            uint32_t start;
            int stride, count;
            Vec3 out;
        };
        uint32_t h = static_cast<uint32_t>(cellsZ + 1);
        // With 4 by 3 cells w is 5 and h is 4: the edges start at offsets 0, 15, 0 and 4 and hold
        // 5, 5, 4 and 4 vertices.
        const Edge edges[4] = {{first, 1, cellsX + 1, Vec3::back()},
                               {first + (h - 1) * w, 1, cellsX + 1, Vec3::forward()},
                               {first, static_cast<int>(w), cellsZ + 1, Vec3::left()},
                               {first + w - 1, static_cast<int>(w), cellsZ + 1, Vec3::right()}};
        for (const Edge& e : edges) {
            uint32_t top0 = static_cast<uint32_t>(positions_.size());
            for (int k = 0; k < e.count; ++k) {
                uint32_t src = e.start + static_cast<uint32_t>(k * e.stride);
                // Copied in the builder's own space: undo the transform applied on the way in.
                Mat4 inv = m_.inverse();
                Vec3 p = inv.multiplyPoint3x4(positions_[src]);
                Vec3 n = m_.transposed().multiplyVector(normals_[src]).normalized();
                color_ = colors_[src];
                vertex(p, n, uvs_[src]);
                // The lower vertex keeps the surface's normal, colour and texture coordinates, so
                // the skirt is shaded like the edge it hangs from.
                vertex(p - Vec3{0, skirt, 0}, n, uvs_[src]);
            }
            color_ = keep;
            for (int k = 0; k + 1 < e.count; ++k) {
                // Vertices alternate top and bottom, so a + 2 is the next top and a + 3 the bottom
                // below it.
                uint32_t a = top0 + 2 * k;
                quadIndices(a, a + 2, a + 3, a + 1, e.out);
            }
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::append(const Mesh& mesh, const Mat4& m, bool keepSubmeshes) {
    Mat4 keepM = m_, keepN = normalM_;
    // The product applies m first and the builder's transform second. Both saved matrices are
    // restored at the end.
    setTransform(keepM * m);
    uint32_t first = static_cast<uint32_t>(positions_.size());
    const auto& v = mesh.vertices();
    for (size_t i = 0; i < v.size(); ++i) {
        // Arrays shorter than the positions are filled in: normals point up, texture coordinates
        // are zero and the current colour is used.
        Vec3 n = i < mesh.normals().size() ? mesh.normals()[i] : Vec3::up();
        Vec2 uv = i < mesh.uv().size() ? mesh.uv()[i] : Vec2{};
        Color keepC = color_;
        if (i < mesh.colors().size()) color_ = mesh.colors()[i];
        vertex(v[i], n, uv);
        color_ = keepC;
    }
    // A mirroring matrix turns the winding over; keep the fronts facing out.
    bool mirrored = false;
    {
        Vec3 x = m_.multiplyVector(Vec3::right()), y = m_.multiplyVector(Vec3::up()),
             z = m_.multiplyVector(Vec3::forward());
        // The sign shows whether the axes keep their handedness: flipping x gives (-1, 0, 0) x (0,
        // 1, 0) = (0, 0, -1), whose dot with +z is -1.
        mirrored = x.cross(y).dot(z) < 0;
    }
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        if (keepSubmeshes && s + 1 > static_cast<int>(indices_.size()))
            indices_.resize(static_cast<size_t>(s) + 1);
        // Taken only after the resize, which may move the lists and leave an earlier reference
        // dangling.
        auto& list = indices_[static_cast<size_t>(keepSubmeshes ? s : submesh_)];
        const auto& t = mesh.triangles(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // The source's indices count from its own first vertex, so they are shifted past those
            // already stored here.
            uint32_t a = first + t[i], b = first + t[i + 1], c = first + t[i + 2];
            if (mirrored) std::swap(b, c);
            list.insert(list.end(), {a, b, c});
        }
    }
    m_ = keepM;
    normalM_ = keepN;
    return *this;
}

// Clearing first drops whatever the mesh held, including uv2 and extra submeshes, which the calls
// below wouldn't all overwrite.
void MeshBuilder::buildInto(Mesh& mesh) const {
    mesh.clear();
    mesh.setVertices(positions_);
    mesh.setNormals(normals_);
    mesh.setColors(colors_);
    mesh.setUv(uvs_);
    mesh.setSubMeshCount(static_cast<int>(indices_.size()));
    for (size_t i = 0; i < indices_.size(); ++i)
        mesh.setTriangles(indices_[i], static_cast<int>(i));
}

std::shared_ptr<Mesh> MeshBuilder::build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>(name);
    buildInto(*mesh);
    return mesh;
}

// Colour and transform stay as they were. submesh_ must return to 0 because only one index list is
// left.
void MeshBuilder::clear() {
    positions_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    indices_.assign(1, {});
    submesh_ = 0;
}

} // namespace eng
