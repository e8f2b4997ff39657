/*
 * Connects physics to the engine: one function creates the world, fills its surface table and then
 * registers it as both system and service, the other ties scene-data names to component types. A
 * missing or malformed surfaces file is logged and does not stop the installation.
 */
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_error.h"
#include "platform/physics/ball_joint.h"
#include "platform/physics/ground_surface.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/wheel_collider.h"

namespace eng {

void installPhysics(Engine& engine) {
    PhysicsWorld* world = engine.own(std::make_unique<PhysicsWorld>());
    const char* file = "physics/surfaces.json";
    if (auto text = Assets::readText(file)) {
        try {
            // The resolved path is used only to name the file in error messages.
            world->surfaces().loadJson(*text, *Assets::resolve(file));
        } catch (const DataError& e) {
            // loadJson throws before it changes the table, so the surfaces stay as they were.
            Log::error(e.what());
        }
    } else {
        Log::error(std::string("physics: ") + file +
                   " not found; every ground drives as the default");
    }
    engine.addSystem(world);
    engine.setService<PhysicsWorld>(world);
}

void registerPhysicsComponents(ComponentRegistry& registry) {
    // Scene data spells this with a small b, unlike the class.
    registry.add<RigidBody>("Rigidbody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<TerrainCollider>("TerrainCollider");
    registry.add<WheelCollider>("WheelCollider");
    registry.add<BallJoint>("BallJoint");
}

} // namespace eng
