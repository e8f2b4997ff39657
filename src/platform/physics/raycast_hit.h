#pragma once

#include "platform/math/vec3.h"

namespace eng {

class Collider;

// What a ray, line or sphere cast met first.
struct RaycastHit {
    Vec3 point;         // world position of the hit, metres
    Vec3 normal;        // unit surface normal at the hit, facing the caster
    float distance = 0; // metres from the cast's origin along its direction
    Collider* collider = nullptr;
};

// Every layer; layer masks are bit sets of Object::layer() (bit n = layer n).
constexpr int kAllLayers = -1;

// Whether casts report trigger colliders.
enum class TriggerQuery { Ignore, Hit };

} // namespace eng
