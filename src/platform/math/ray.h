#pragma once

#include "platform/math/vec3.h"

namespace eng {

// A half line: an origin and a unit direction (metres).
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    Vec3 point(float distance) const { return origin + direction * distance; }
};

} // namespace eng
