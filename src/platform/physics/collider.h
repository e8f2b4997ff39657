#pragma once

#include "platform/core/component.h"
#include "platform/math/vec3.h"

#include <cstdint>
#include <string>

namespace eng {

template <class C>
class Fields;
class RigidBody;

namespace detail {
struct ColliderState;
class WorldImpl;

// The shape values the world built a collider from; a change means a rebuild.
struct ShapeKey {
    Vec3 center;
    Vec3 dims;         // box size; x: radius, y: height for spheres and capsules
    int direction = 0; // capsule axis
    bool trigger = false;
    bool convex = false;
    uint32_t dataVersion = 0; // mesh or height grid revision
    bool operator==(const ShapeKey&) const = default;
};
} // namespace detail

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Terrain };

// Base of every collider. A collider belongs to the nearest enabled RigidBody on
// its object or above it (all of a body's colliders form one compound shape in
// the body's frame, children's transforms included); without one it is static,
// and follows its object (or a parent) when that is moved: a static trigger, or a
// static collider that has moved before, at the next step; any other static collider
// within eight steps (there may be thousands, so they are looked at in turns).
//
// A trigger takes no part in contacts; it reports onTriggerBegin/onTriggerEnd,
// once per entry and exit of each rigid body (or static collider).
class Collider : public Component {
public:
    bool isTrigger = false;
    // Ground surface by name ("mud", "snow", ...; see SurfaceTable); "" is the default.
    std::string surface;

    ColliderShape shape() const { return shape_; }
    const std::string& tag() const { return object().tag(); }
    // The body this collider moves with, or nullptr when it is static.
    RigidBody* attachedRigidbody() const;
    // Rebuilds the collider at the next step. Needed after changing `surface` at run
    // time; shape values (size, centre, radius, the trigger flag) are noticed by
    // themselves, at the next step for a body's colliders and triggers, within eight
    // steps for other static colliders (refresh() makes that the next step too).
    void refresh();

    // Shape values as the world sees them (internal).
    virtual detail::ShapeKey shapeKey() const = 0;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::WorldImpl;
    ColliderShape shape_;
    detail::ColliderState* state_ = nullptr; // set while the collider is in a physics world
};

// A box: size in metres along the object's axes, centred at `center` (local).
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vec3 center;
    Vec3 size{1, 1, 1};

    static void describe(Fields<BoxCollider>& f);
    detail::ShapeKey shapeKey() const override;
};

// A sphere of `radius` metres around `center` (local).
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    Vec3 center;
    float radius = 0.5f;

    static void describe(Fields<SphereCollider>& f);
    detail::ShapeKey shapeKey() const override;
};

// A capsule: `height` metres end to end (caps included) along a local axis
// (`direction` 0 = x, 1 = y, 2 = z), `radius` metres thick, centred at `center`.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void describe(Fields<CapsuleCollider>& f);
    detail::ShapeKey shapeKey() const override;
};

} // namespace eng
