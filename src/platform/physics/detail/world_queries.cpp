// Ray, line and sphere casts.
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/terrain_collider.h"

#include <cmath>

namespace eng::detail {

namespace {

// kAllLayers passes before the range check, so it also accepts objects whose layer lies outside 0
// to 31. With another mask such a layer is refused, since shifting by it would be undefined. With
// mask 5 (binary 101), layer 2 gives 5 >> 2 = 1 and matches; layer 1 gives 2, whose low bit is 0,
// and doesn't.
bool layerMatches(const Collider& c, int layerMask) {
    if (layerMask == kAllLayers) return true;
    int layer = c.object().layer();
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

bool isTriggerProxy(const btBroadphaseProxy* proxy) {
    return (proxy->m_collisionFilterGroup & (kGroupStaticTrigger | kGroupBodyTrigger)) != 0;
}

// A sphere sweep that skips triggers and layers.
struct SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, int layers)
        : ClosestConvexResultCallback(from, to), layerMask(layers) {}
    int layerMask;
    Collider* hitCollider = nullptr;

    // Replaces Bullet's group and mask test. Layers have to wait for addSingleResult, because they
    // belong to a collider and one body's compound can hold several.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return !isTriggerProxy(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        auto* e = static_cast<Entity*>(r.m_hitCollisionObject->getUserPointer());
        // Returning the unchanged fraction drops this hit and lets the sweep go on looking as far
        // as before.
        if (!e) return m_closestHitFraction;
        // For a compound, Bullet passes the child's index in m_triangleIndex.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = e->colliderAt(child);
        if (!c || c->isTrigger || !layerMatches(*c, layerMask)) return m_closestHitFraction;
        // On a tie the earlier hit stays. hitCollider is set only together with the base class's
        // point and normal, so they describe the same hit.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        hitCollider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

} // namespace

// ray_ is reused between casts, so the last result must be cleared: fraction 1 means the whole
// ray, and a null m_collisionObject makes hasHit() false. The normal keeps its old value and
// counts only after a hit.
void RayCallback::reset(const btCollisionObject* skip, int layers, bool triggers) {
    m_closestHitFraction = 1;
    m_collisionObject = nullptr;
    exclude = skip;
    layerMask = layers;
    hitTriggers = triggers;
    childIndex = -1;
    hitCollider = nullptr;
}

bool RayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    if (proxy->m_clientObject == exclude) return false;
    return hitTriggers || !isTriggerProxy(proxy);
}

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) {
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    auto* e = static_cast<Entity*>(r.m_collisionObject->getUserPointer());
    if (!e) return m_closestHitFraction;
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = e->colliderAt(child);
    if (!c || (!hitTriggers && c->isTrigger) || !layerMatches(*c, layerMask))
        return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // A local normal is a direction, so it is turned by the basis alone, without the object's
    // position.
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    childIndex = child;
    hitCollider = c;
    return r.m_hitFraction;
}

// Without this the broadphase would test moved bodies at their old bounds and could miss them.
void WorldImpl::refreshAabbs() {
    if (!aabbsStale_) return;
    aabbsStale_ = false;
    world_.updateAabbs();
}

// Leaves hit untouched when it returns false. Pending structural changes go in before the bounds
// are refreshed, so the ray meets the current colliders. On a 20 m ray, a fraction of 0.25 gives a
// distance of 5.
bool WorldImpl::rayCast(Vec3 from, Vec3 to, RaycastHit& hit, int layerMask, bool hitTriggers) {
    if (!from.isFinite() || !to.isFinite()) return false;
    btVector3 f = toBt(from), t = toBt(to);
    float length = (t - f).length();
    if (length <= 0) return false;
    flush();
    refreshAabbs();
    ray_.reset(nullptr, layerMask, hitTriggers);
    world_.rayTest(f, t, ray_);
    if (!ray_.hasHit()) return false;
    hit.point = fromBt(f.lerp(t, ray_.m_closestHitFraction));
    hit.normal = fromBt(ray_.normal.length2() > 0 ? ray_.normal.normalized() : ray_.normal);
    hit.distance = ray_.m_closestHitFraction * length;
    hit.collider = ray_.hitCollider;
    return true;
}

// The distance is how far the centre travels, while the point lies on the surface touched. With
// radius 0.5, maxDistance 20 and a wall 10 ahead, the fraction is 0.475 and the distance 9.5.
bool WorldImpl::sphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance, RaycastHit& hit,
                           int layerMask) {
    Vec3 d = dir.normalized();
    // The negated comparisons also turn away NaN, which a plain radius <= 0 would let through.
    if (!origin.isFinite() || !d.isFinite() || d.sqrMagnitude() == 0 || !(radius > 0) ||
        !(maxDistance > 0) || !std::isfinite(maxDistance))
        return false;
    flush();
    refreshAabbs();
    btSphereShape sphere(radius);
    btVector3 f = toBt(origin), t = toBt(origin + d * maxDistance);
    SweepCallback cb(f, t, layerMask);
    btTransform from(btQuaternion::getIdentity(), f), to(btQuaternion::getIdentity(), t);
    world_.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = cb.hitCollider;
    return true;
}

// Only a standalone terrain is looked up by material, as lastPose is kept just for those. With
// materialSurfaces {4, -1} and surfaceIndex 2, material 0 gives 4, while material 1 or an index
// out of range gives 2.
int WorldImpl::surfaceAt(const ColliderState& s, const btVector3& worldPoint) const {
    if (!s.materialSurfaces.empty() && s.object && s.collider->shape() == ColliderShape::Terrain) {
        auto& terrain = static_cast<const TerrainCollider&>(*s.collider);
        // The object's pose is Bullet's less the grid's centring offset.
        btVector3 local = s.lastPose.invXform(worldPoint) + s.offset.getOrigin();
        int m = terrain.grid.materialAt(local.x(), local.z());
        if (m >= 0 && m < static_cast<int>(s.materialSurfaces.size()) && s.materialSurfaces[m] >= 0)
            return s.materialSurfaces[m];
    }
    return s.surfaceIndex;
}

} // namespace eng::detail
