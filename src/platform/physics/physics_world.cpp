/*
 * Forwards casts, gravity and surface access to WorldImpl after light input checks, and lets the
 * engine's callbacks drive it. Stepping happens in the physics callback, and the two scene
 * callbacks mute events while one scene replaces another.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/detail/world_impl.h"

namespace eng {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>(*this)) {}

// Defined here because unique_ptr needs the complete WorldImpl to delete it, and the header only
// forward-declares that class.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}

void PhysicsWorld::setGravity(Vec3 g) {
    if (g.isFinite()) impl_->setGravity(g);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           int layerMask, TriggerQuery triggers) {
    Vec3 d = direction.normalized();
    // The negated comparison also turns away a NaN distance, which a plain <= 0 test would let
    // through.
    if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    // Infinity would spoil the end point: a direction of (0, -1, 0) times infinity gives NaN in x
    // and z.
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    return impl_->rayCast(origin, origin + d * maxDistance, hit, layerMask,
                          triggers == TriggerQuery::Hit);
}

bool PhysicsWorld::lineCast(Vec3 from, Vec3 to, RaycastHit& hit, int layerMask,
                            TriggerQuery triggers) {
    return impl_->rayCast(from, to, hit, layerMask, triggers == TriggerQuery::Hit);
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                              RaycastHit& hit, int layerMask) {
    return impl_->sphereCast(origin, radius, direction, maxDistance, hit, layerMask);
}

SurfaceTable& PhysicsWorld::surfaces() {
    return impl_->surfaces();
}
const SurfaceTable& PhysicsWorld::surfaces() const {
    return impl_->surfaces();
}

void PhysicsWorld::onPhysicsStep(Engine&, float dt) {
    if (dt > 0) impl_->step(dt);
}

// Must be followed by onSceneLoaded, which is what turns events back on.
void PhysicsWorld::onSceneUnloading(Engine&) {
    // The old scene's objects go without trigger ends.
    impl_->setEventsSuppressed(true);
}

void PhysicsWorld::onSceneLoaded(Engine&) {
    impl_->setEventsSuppressed(false);
}

} // namespace eng
