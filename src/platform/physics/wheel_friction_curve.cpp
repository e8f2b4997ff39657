#include "platform/physics/wheel_friction_curve.h"

#include <cmath>

namespace eng {

float WheelFrictionCurve::evaluate(float slip) const {
    float s = std::fabs(slip);
    if (!std::isfinite(s) || !std::isfinite(extremumValue) || !std::isfinite(asymptoteValue))
        return 0;
    if (s < extremumSlip) {
        // Rising part: a parabola from 0 whose slope is zero at the extremum.
        float t = s / extremumSlip;
        return extremumValue * t * (2 - t);
    }
    if (s < asymptoteSlip) {
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        return extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
    }
    return asymptoteValue;
}

} // namespace eng
