// Bullet shapes from colliders: one builder per kind of collider, each setting the
// shape, its offset in the object's rigid frame and its volume.
#include "platform/core/log.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/terrain_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace eng::detail {

namespace {

// Size may be negative, since the half extents are made absolute. A size of (2, 0, 2) at scale 1
// gives halves (1, 0.001, 1) and a volume of 0.008, so a flat box still has some thickness and
// volume.
void buildBox(ColliderState& s, const BoxCollider& box, const btVector3& scale) {
    btVector3 half = (toBt(box.size) * scale).absolute() * 0.5f;
    half.setMax(btVector3(0.001f, 0.001f, 0.001f));
    auto shape = std::make_unique<btBoxShape>(half);
    // The margin is a fifth of the thinnest half extent, capped at 0.04, so it stays small against
    // a thin box: a half extent of 0.1 gives 0.02.
    shape->setMargin(std::min(0.04f, 0.2f * half[half.minAxis()]));
    s.shape = std::move(shape);
    s.offset.setOrigin(toBt(box.center) * scale);
    s.volume = 8 * half.x() * half.y() * half.z();
}

void buildSphere(ColliderState& s, const SphereCollider& sphere, const btVector3& scale) {
    // A sphere can't stretch, so the largest scale axis sets the radius: 0.5 under a scale of (1,
    // 2, 3) becomes 1.5. The centre is still scaled per axis.
    float r = std::max(0.001f, std::fabs(sphere.radius) * scale[scale.maxAxis()]);
    s.shape = std::make_unique<btSphereShape>(r);
    s.offset.setOrigin(toBt(sphere.center) * scale);
    s.volume = 4.0f / 3.0f * kPi * r * r * r;
}

void buildCapsule(ColliderState& s, const CapsuleCollider& cap, const btVector3& scale) {
    int axis = std::clamp(cap.direction, 0, 2);
    // The modulo picks the two axes other than the capsule's own; for axis 2 they are 0 and 1. The
    // wider one sets the radius.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = std::max(0.001f, std::fabs(cap.radius) * across);
    float h = std::fabs(cap.height) * scale[axis];
    // Bullet wants the length between the cap centres, not the full height. Height 2 with radius
    // 0.5 leaves 1; a height under twice the radius leaves 0, which is a sphere.
    float cylinder = std::max(0.0f, h - 2 * r);
    if (axis == 0)
        s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1)
        s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
        s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    s.offset.setOrigin(toBt(cap.center) * scale);
    s.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
}

// A convex hull for bodies and convex colliders, else a triangle mesh (static only).
void buildMesh(ColliderState& s, const MeshCollider& mesh, const btVector3& scale) {
    bool hull = mesh.convex || s.builtForBody;
    // Integer division drops leftover indices: 7 of them make 2 triangles, and the last is neither
    // checked nor used.
    size_t triangles = mesh.indices.size() / 3;
    bool valid = !mesh.vertices.empty();
    for (size_t i = 0; i < triangles * 3 && valid; ++i)
        valid = mesh.indices[i] >= 0 && mesh.indices[i] < static_cast<int>(mesh.vertices.size());
    // A hull needs only vertices, so having no triangles rejects just the static mesh. A collider
    // with neither vertices nor indices counts as not filled in yet and logs nothing.
    if (!valid || (!hull && triangles == 0)) {
        if (!mesh.vertices.empty() || !mesh.indices.empty())
            Log::error("MeshCollider on '" + mesh.object().name() +
                       "': indices out of range or no triangles; the collider is empty");
        // An empty shape rather than null, because buildShape calls the shape right after the
        // builder returns.
        s.shape = std::make_unique<btEmptyShape>();
        return;
    }
    if (hull) {
        auto shape = std::make_unique<btConvexHullShape>();
        // Passing false skips the bounds update for each point; recalcLocalAabb below does it once
        // for them all.
        for (Vec3 v : mesh.vertices)
            shape->addPoint(toBt(v) * scale, false);
        shape->recalcLocalAabb();
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        // The volume is that of the bounding box, an upper estimate for the hull.
        s.volume = ext.x() * ext.y() * ext.z();
        s.shape = std::move(shape);
        return;
    }
    // Bullet's vertex array stores pointers, not copies, so the scaled vertices and the indices
    // live in the collider state, tightly packed to match the strides given below.
    s.meshVertices.resize(mesh.vertices.size() * 3);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        btVector3 v = toBt(mesh.vertices[i]) * scale;
        s.meshVertices[i * 3 + 0] = v.x();
        s.meshVertices[i * 3 + 1] = v.y();
        s.meshVertices[i * 3 + 2] = v.z();
    }
    s.meshIndices.assign(mesh.indices.begin(), mesh.indices.begin() + triangles * 3);
    s.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), s.meshIndices.data(), 3 * sizeof(int),
        static_cast<int>(mesh.vertices.size()), s.meshVertices.data(), 3 * sizeof(btScalar));
    s.shape = std::make_unique<btBvhTriangleMeshShape>(s.mesh.get(), true);
}

void buildTerrain(ColliderState& s, const TerrainCollider& terrain, const SurfaceTable& surfaces) {
    const HeightGrid& g = terrain.grid;
    // Clamping before the conversion keeps a negative size from wrapping to a huge count, and
    // multiplying as size_t avoids int overflow.
    size_t n = static_cast<size_t>(std::max(g.width, 0)) * std::max(g.depth, 0);
    // Written as a negation so that a NaN cell size is refused too.
    if (g.width < 2 || g.depth < 2 || g.heights.size() != n || !(g.cellSize > 0)) {
        if (g.width != 0 || g.depth != 0 || !g.heights.empty())
            Log::error("TerrainCollider on '" + terrain.object().name() +
                       "': the grid needs width, depth >= 2, width x depth heights and a "
                       "positive cell size; the collider is empty");
        s.shape = std::make_unique<btEmptyShape>();
        return;
    }
    s.heights = g.heights;
    float lo = s.heights[0], hi = s.heights[0];
    for (float& h : s.heights) {
        if (!std::isfinite(h)) h = 0;
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    auto shape = std::make_unique<btHeightfieldTerrainShape>(g.width, g.depth, s.heights.data(), lo,
                                                             hi, 1, false);
    // Only the cell size stretches the grid, heights staying as given; the object's scale plays no
    // part. Five samples 2 apart span 8, hence an x offset of 4 below.
    shape->setLocalScaling(btVector3(g.cellSize, 1, g.cellSize));
    shape->buildAccelerator();
    s.shape = std::move(shape);
    // Bullet centres the grid on its bounding box; ours starts at the object's origin.
    s.offset.setOrigin(btVector3((g.width - 1) * g.cellSize * 0.5f, (lo + hi) * 0.5f,
                                 (g.depth - 1) * g.cellSize * 0.5f));
    // An unnamed material still takes a slot, as -1, so positions keep matching the terrain's
    // list.
    for (const std::string& name : terrain.materialSurfaces)
        s.materialSurfaces.push_back(name.empty() ? -1 : surfaces.resolve(name));
}

} // namespace

btVector3 absScale(const Transform& t) {
    Vec3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Clears what the previous build left, lets one builder fill in the shape, then does the steps
// common to all kinds. The collider must be set, and builtForBody decided, before the call.
void WorldImpl::buildShape(ColliderState& s) {
    Collider& c = *s.collider;
    btVector3 scale = absScale(c.transform());
    retire(std::move(s.shape));
    // The old triangle shape points at this mesh, so it is set aside instead of being destroyed
    // here.
    if (s.mesh) retiredMeshes_.push_back(std::move(s.mesh));
    // Builders write only what they need: a mesh leaves the offset at identity, and a triangle
    // mesh, terrain or empty shape leaves the volume at 0.
    s.offset.setIdentity();
    s.volume = 0;
    s.unitInertia.setZero();
    s.materialSurfaces.clear();

    switch (c.shape()) {
    case ColliderShape::Box:
        buildBox(s, static_cast<BoxCollider&>(c), scale);
        break;
    case ColliderShape::Sphere:
        buildSphere(s, static_cast<SphereCollider&>(c), scale);
        break;
    case ColliderShape::Capsule:
        buildCapsule(s, static_cast<CapsuleCollider&>(c), scale);
        break;
    case ColliderShape::Mesh:
        buildMesh(s, static_cast<MeshCollider&>(c), scale);
        break;
    case ColliderShape::Terrain:
        buildTerrain(s, static_cast<TerrainCollider&>(c), surfaces_);
        break;
    }
    // Inertia for a mass of 1, which scales linearly with the real mass. Concave shapes have none
    // to compute and keep zero.
    if (s.shape->isConvex()) s.shape->calculateLocalInertia(1.0f, s.unitInertia);
    s.surfaceIndex = surfaces_.resolve(c.surface);
    // detectChanges and checkStatic compare against this key; left stale, it would ask for a
    // rebuild at each check.
    s.applied = c.shapeKey();
    s.needsShape = false;
}

} // namespace eng::detail
