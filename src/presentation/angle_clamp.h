#pragma once

#include "platform/math/mathf.h"

namespace offroad {

// Clamps an orbit angle (degrees) to [min, max] after one wrap: a value below
// -360 goes up by 360 once, then a value above 360 goes down by 360 once. The
// wraps do not repeat, so 725 becomes 365 and then clamps to max. Shared by the
// orbit cameras.
inline float ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return eng::clamp(angle, min, max);
}

} // namespace offroad
