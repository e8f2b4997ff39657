/*
 * Projects decals onto scene geometry by clipping triangles. gatherDecalReceivers copies the
 * meshes under an object into world-space triangle lists, which can then serve many decals.
 * Decal::Project cuts those triangles to the decal's unit box, takes texture coordinates from
 * where the points lie in it, and hands the result to a mesh filter and renderer on the decal's
 * own object. Because receivers are copies, they must be gathered again once the scene has moved.
 */
#include "platform/packages/decals/decal.h"

#include "platform/core/object.h"
#include "platform/data/fields.h"
#include "platform/packages/decals/texture_atlas.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_codecs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {

constexpr const char* kSourceModeNames[] = {"Material", "Atlas"};
// A triangle must face at least this much up into the box (cosine) to take the decal:
// walls and tree trunks stay clean.
constexpr float kMinFacing = 0.3f;

// Sutherland–Hodgman: keeps the part of the polygon where p[axis] * sign <= 0.5.
void clipAgainst(std::vector<Vec3>& poly, std::vector<Vec3>& scratch, int axis, float sign) {
    scratch.clear();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3& a = poly[i];
        const Vec3& b = poly[(i + 1) % n];
        // Distances past the plane, negative inside. With sign 1 an edge from 0.2 to 0.8 gives da
        // = -0.3 and db = 0.3, so the cut falls at -0.3 / -0.6 = 0.5 of the way, at coordinate
        // 0.5.
        const float da = (&a.x)[axis] * sign - 0.5f, db = (&b.x)[axis] * sign - 0.5f;
        if (da <= 0) scratch.push_back(a);
        if ((da < 0) != (db < 0) && da != db) scratch.push_back(a + (b - a) * (da / (da - db)));
    }
    poly.swap(scratch);
}

} // namespace

std::span<const char* const> enumNames(DecalSourceMode) {
    return kSourceModeNames;
}

const DecalRoot& DecalRoot::instance() {
    static const DecalRoot root;
    return root;
}

std::vector<DecalReceiver> gatherDecalReceivers(Object& root, std::span<Decal* const> decals) {
    std::vector<Bounds> boxes;
    for (const Decal* d : decals)
        boxes.push_back(d->worldBox());
    std::vector<DecalReceiver> out;
    std::vector<MeshRenderer*> renderers;
    root.getComponentsInChildren(renderers);
    for (MeshRenderer* r : renderers) {
        MeshFilter* f = r->meshFilter();
        // An object that carries a decal is passed over, or decals would be projected onto each
        // other's geometry.
        if (!r->enabled() || !f || !f->mesh || r->object().getComponent<Decal>()) continue;
        const Mat4 toWorld = r->object().transform().localToWorldMatrix();
        const Bounds bounds = r->worldBounds();
        if (f->resident()) {
            out.push_back(decalReceiverOf(*f->mesh, toWorld, bounds));
            continue;
        }
        // With no decals given, boxes is empty and none_of is true, so a mesh that is not resident
        // is skipped.
        if (std::none_of(boxes.begin(), boxes.end(),
                         [&](const Bounds& b) { return b.intersects(bounds); }))
            continue;
        if (std::shared_ptr<Mesh> made = f->maker()())
            out.push_back(decalReceiverOf(*made, toWorld, bounds));
    }
    return out;
}

DecalReceiver decalReceiverOf(const Mesh& mesh, const Mat4& toWorld, const Bounds& worldBounds) {
    DecalReceiver rec;
    rec.vertices.reserve(mesh.vertices().size());
    for (Vec3 v : mesh.vertices())
        rec.vertices.push_back(toWorld.multiplyPoint3x4(v));
    // Submeshes share one vertex list, so their indices can be joined without an offset.
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        rec.triangles.insert(rec.triangles.end(), mesh.triangles(s).begin(),
                             mesh.triangles(s).end());
    rec.bounds = worldBounds;
    return rec;
}

void Decal::describe(Fields<Decal>& f) {
    f.field("sourceMode", &Decal::sourceMode)
        .field("material", &Decal::material)
        .field("sprite", &Decal::sprite)
        .field("lift", &Decal::lift);
}

Mat4 Decal::localToWorldMatrix() const {
    return object().transform().localToWorldMatrix();
}

Bounds Decal::worldBox() const {
    const Mat4 toWorld = localToWorldMatrix();
    // Two opposite corners are not enough for a turned box, so it starts at one corner and grows
    // over all eight.
    Bounds box = Bounds::fromMinMax(toWorld.multiplyPoint3x4({-0.5f, -0.5f, -0.5f}),
                                    toWorld.multiplyPoint3x4({-0.5f, -0.5f, -0.5f}));
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                box.encapsulate(toWorld.multiplyPoint3x4({x, y, z}));
    return box;
}

int Decal::Project(std::span<const DecalReceiver> receivers) {
    if (!projector) projector = std::make_shared<DecalProjector>(*this);
    DynamicMesh& out = projector->mesh;
    // Old geometry is dropped first, so projecting again replaces the result, even when nothing is
    // hit this time.
    out.Clear();
    const Mat4 toWorld = localToWorldMatrix();
    const Mat4 toLocal = toWorld.inverse();
    // The box in world space, to skip what is nowhere near it.
    const Bounds box = worldBox();
    const Vec3 boxLo = box.min(), boxHi = box.max();
    const Vec3 up = toWorld.multiplyVector({0, 1, 0}).normalized();
    // Vertices are kept in box space and the object's y scale applies when they are drawn: a lift
    // of 0.02 at scale 2 becomes 0.01 here. The floor keeps a flattened box from dividing by zero.
    const float liftLocal = lift / std::max(toWorld.multiplyVector({0, 1, 0}).magnitude(), 1e-4f);
    const Rect uvRect =
        atlas && sourceMode == DecalSourceMode::Atlas ? atlas->sprite(sprite) : Rect{0, 0, 1, 1};
    const Mat4 normalToLocal = toWorld.transposed(); // inverse transpose of toLocal

    std::vector<Vec3> poly, scratch;
    for (const DecalReceiver& rec : receivers) {
        if (!rec.bounds.intersects(box)) continue;
        for (size_t t = 0; t + 2 < rec.triangles.size(); t += 3) {
            const Vec3& a = rec.vertices[rec.triangles[t]];
            const Vec3& b = rec.vertices[rec.triangles[t + 1]];
            const Vec3& c = rec.vertices[rec.triangles[t + 2]];
            if (std::max({a.x, b.x, c.x}) < boxLo.x || std::min({a.x, b.x, c.x}) > boxHi.x ||
                std::max({a.z, b.z, c.z}) < boxLo.z || std::min({a.z, b.z, c.z}) > boxHi.z ||
                std::max({a.y, b.y, c.y}) < boxLo.y || std::min({a.y, b.y, c.y}) > boxHi.y)
                continue;
            // Front faces wind clockwise seen from outside (left-handed, y up).
            Vec3 normal = (b - a).cross(c - a);
            if (normal.sqrMagnitude() < 1e-12f) continue;
            normal = normal.normalized();
            // Measured against the box's own up axis, so a tilted decal takes slopes; 0.3 allows
            // about 72 degrees between the two.
            if (normal.dot(up) < kMinFacing) continue;
            poly = {toLocal.multiplyPoint3x4(a), toLocal.multiplyPoint3x4(b),
                    toLocal.multiplyPoint3x4(c)};
            for (int axis = 0; axis < 3 && poly.size() >= 3; ++axis) {
                clipAgainst(poly, scratch, axis, 1.0f);
                if (poly.size() >= 3) clipAgainst(poly, scratch, axis, -1.0f);
            }
            if (poly.size() < 3) continue;
            const Vec3 n = normalToLocal.multiplyVector(normal).normalized();
            const auto first = static_cast<uint32_t>(out.vertexCount());
            for (const Vec3& p : poly) {
                // x and z in -0.5..0.5 become 0..1 across the sprite: p.x = 0 in a rectangle at
                // 0.25, 0.25 wide, gives 0.375. Depth plays no part, so the picture falls straight
                // down the box.
                Vec2 uv{uvRect.x + (p.x + 0.5f) * uvRect.width,
                        uvRect.y + (p.z + 0.5f) * uvRect.height};
                out.addVertex(p + Vec3{0, liftLocal, 0}, n, uv);
            }
            // The clipped polygon is convex, so a fan from its first point fills it and keeps the
            // winding; five points give three triangles.
            for (uint32_t k = 1; k + 1 < poly.size(); ++k)
                out.addTriangle(first, first + k, first + k + 1);
        }
    }

    // Shown on its own until something combines it.
    auto* filter = object().getComponent<MeshFilter>();
    if (!filter) filter = object().addComponent<MeshFilter>();
    filter->mesh = out.ConvertToMesh(filter->mesh);
    auto* renderer = object().getComponent<MeshRenderer>();
    if (!renderer) renderer = object().addComponent<MeshRenderer>();
    renderer->castShadows = false;
    std::shared_ptr<Material> look =
        sourceMode == DecalSourceMode::Atlas ? (atlas ? atlas->material : nullptr) : material;
    // Without a material the renderer keeps the one it has.
    if (look) renderer->setSharedMaterial(std::move(look));
    return out.triangleCount();
}

} // namespace eng
