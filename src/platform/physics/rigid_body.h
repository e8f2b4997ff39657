#pragma once

#include "platform/core/component.h"
#include "platform/math/quat.h"

namespace eng {

template <class C>
class Fields;

namespace detail {
struct BodyState;
class WorldImpl;
} // namespace detail

// How addForce and its kin treat their vector.
enum class ForceMode {
    Force,          // newtons (N·m for torques), spread over the next physics step
    Acceleration,   // m/s² (rad/s² for torques), over the next step, whatever the mass
    Impulse,        // N·s (N·m·s), at once
    VelocityChange, // m/s (rad/s), at once, whatever the mass
};

// A centre of mass that is either set by hand or follows the colliders.
struct CenterOfMassSetting {
    Vec3 value;              // local to the body's object, metres
    bool explicitly = false; // false: the volume-weighted centre of the colliders
};

// Makes its object (and the colliders on it and its children) a simulated body.
//
// The settings below are plain fields: change them at any time, the world applies
// them at the start of the next physics step. State (velocities, forces) goes
// through the functions and takes effect at once.
//
// Moving the object's transform (or a parent's) between steps teleports the body
// there, keeping its velocity; teleport() does the same at once. A kinematic body
// follows its transform every step and pushes dynamic bodies out of the way.
//
// Inertia comes from the colliders (mass spread by volume; the principal moments
// in the object's axes). Drag is this engine's own rule, not Bullet's damping.
// A body with no collider moves but touches nothing. Bodies sleep when still for
// two seconds; forces, velocity changes and wheel inputs wake them.
class RigidBody : public Component {
public:
    float mass = 1.0f;           // kg (at least 0.0001)
    float drag = 0.0f;           // 1/s: each step, velocity x= 1 / (1 + drag x step)
    float angularDrag = 0.05f;   // 1/s: the same rule for the angular velocity
    bool isKinematic = false;    // moved by its transform only, not by forces or contacts
    bool freezeRotation = false; // never turns from forces or contacts
    bool useGravity = true;

    static void describe(Fields<RigidBody>& f);

    // ---- centre of mass, local to the object (metres)
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    // Back to the volume-weighted centre of the colliders.
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    // Principal moments of inertia about the centre of mass, in the object's axes, kg·m².
    Vec3 inertiaTensor() const;

    // ---- state, world space
    // Velocity of the centre of mass, m/s.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Angular velocity about world axes, radians per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    // Velocity of a world point moving with the body, m/s.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and turns the body.
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // A torque about world axes (N·m, or per the mode).
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wake();
    void sleep();
    // Zero linear and angular velocity and drop forces added since the last step.
    void stop();
    // Moves object and body at once, keeping the velocity.
    void teleport(Vec3 position, Quat rotation);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::WorldImpl;
    detail::BodyState* state_ = nullptr; // set while the body is in a physics world
    CenterOfMassSetting com_;
    Vec3 velocity_;        // held while there is no world body
    Vec3 angularVelocity_; // rad/s, likewise
};

} // namespace eng
