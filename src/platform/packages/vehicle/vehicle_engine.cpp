/*
 * Works out crank torque from settings, throttle and speeds passed in on each call, with no state
 * kept between calls. torque() scales curveTorque() by the throttle and limiterFactor(), then
 * subtracts the drag of the closed part of the throttle.
 */
#include "platform/packages/vehicle/vehicle_engine.h"

#include "platform/math/mathf.h"

namespace eng {

float VehicleEngine::curveTorque(const EngineSettings& s, float rpm) {
    const std::vector<Vec2>& c = s.torqueCurve;
    if (c.empty()) return s.peakTorque;
    if (rpm <= c.front().x) return c.front().y * s.peakTorque;
    for (size_t i = 1; i < c.size(); ++i) {
        if (rpm <= c[i].x) {
            float span = c[i].x - c[i - 1].x;
            // With the default curve, 2500 rpm gives t = 0.5 between 0.85 and 1.0, so 0.925 * 320
            // = 296 N·m.
            float t = span > 0 ? (rpm - c[i - 1].x) / span : 1.0f;
            return lerp(c[i - 1].y, c[i].y, t) * s.peakTorque;
        }
    }
    return c.back().y * s.peakTorque;
}

float VehicleEngine::limiterFactor(const EngineSettings& s, float rpm) {
    // The floor of 1 rpm keeps a limiterBand of 0 from dividing by zero.
    float band = std::max(s.limiterBand, 1.0f);
    return clamp01((s.maxRpm - rpm) / band);
}

float VehicleEngine::runningRpm(const EngineSettings& s, float drivetrainRpm, float throttle) {
    // With the defaults, half throttle gives 800 + 0.5 * 1400 = 1500 rpm. A clutchRpm below
    // idleRpm adds nothing instead of pulling the engine under idle.
    float slipping = s.idleRpm + clamp01(throttle) * std::max(0.0f, s.clutchRpm - s.idleRpm);
    return std::max(drivetrainRpm, slipping);
}

float VehicleEngine::torque(const EngineSettings& s, float rpm, float drivetrainRpm,
                            float throttle) {
    throttle = clamp01(throttle);
    float drive = throttle * curveTorque(s, rpm) * limiterFactor(s, drivetrainRpm);
    // The closed part of the throttle drags in proportion to the crank speed.
    float drag = (1.0f - throttle) * s.engineBrakeTorque * clamp01(drivetrainRpm / s.maxRpm);
    return drive - drag;
}

} // namespace eng
