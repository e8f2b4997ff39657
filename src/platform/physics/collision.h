#pragma once

#include "platform/math/vec3.h"

#include <vector>

namespace eng {

class Collider;
class RigidBody;

// One point where two colliders touch, in world space.
struct ContactPoint {
    Vec3 point;           // metres, midway between the two surfaces
    Vec3 normal;          // unit, from the other collider towards this one
    float separation = 0; // metres; negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What onCollisionBegin hears when a collider (or the body it belongs to) starts
// touching another one. Pairs are per body: the colliders of one rigid body count as one.
struct Collision {
    Collider* collider = nullptr;       // the other collider (of the first contact)
    RigidBody* rigidbody = nullptr;     // the other's rigid body; nullptr when it is static
    Vec3 relativeVelocity;              // other's velocity minus ours just before the contact, m/s
    std::vector<ContactPoint> contacts; // every contact point between the two, world space
};

} // namespace eng
