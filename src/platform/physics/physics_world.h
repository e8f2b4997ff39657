#pragma once

#include "platform/core/engine_system.h"
#include "platform/physics/raycast_hit.h"

#include <memory>

namespace eng {

class SurfaceTable;

namespace detail {
class WorldImpl;
}

// The physics world: the engine's service for casts, and the system that steps
// the simulation once per engine physics step.
//
// A step: apply settings and transform changes made by gameplay code; wheel
// forces; drag; one Bullet step of exactly dt (no substeps); dynamic bodies'
// poses written back to their objects; then trigger and collision events, sorted
// by kind (trigger ends, trigger begins, collision begins) and by the creation
// order of the two sides, delivered to the components of each collider's object
// and of its rigid body's object.
//
// The same scene with the same inputs gives the same state on the same binary.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // m/s²; starts at 9.81 down.
    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // The first collider along a ray from `origin` in `direction` up to maxDistance metres.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 int layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore);
    // The first collider on the segment from `from` to `to`.
    bool lineCast(Vec3 from, Vec3 to, RaycastHit& hit, int layerMask = kAllLayers,
                  TriggerQuery triggers = TriggerQuery::Ignore);
    // A sphere of `radius` swept from `origin`; hit.distance is how far its centre went.
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                    int layerMask = kAllLayers);

    SurfaceTable& surfaces();
    const SurfaceTable& surfaces() const;

    // ---- EngineSystem
    void onPhysicsStep(Engine& engine, float dt) override;
    void onSceneUnloading(Engine& engine) override;
    void onSceneLoaded(Engine& engine) override;

    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

} // namespace eng
