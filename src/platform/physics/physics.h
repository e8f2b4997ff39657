#pragma once

namespace eng {

class Engine;
class ComponentRegistry;

// Creates the physics world, adds it to the engine's systems and sets it as the
// PhysicsWorld service; reads the ground surfaces from assets/physics/surfaces.json.
void installPhysics(Engine& engine);

// Scene-data names: Rigidbody, BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider, TerrainCollider, WheelCollider, BallJoint.
void registerPhysicsComponents(ComponentRegistry& registry);

} // namespace eng
