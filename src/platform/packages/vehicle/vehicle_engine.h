#pragma once

#include "platform/math/vec2.h"

#include <vector>

namespace eng {

// A jeep's engine as data: its full-throttle torque curve, idle and limiter.
struct EngineSettings {
    float idleRpm = 800;     // rpm with the throttle closed and the clutch open
    float maxRpm = 5200;     // rev limiter: torque fades to 0 over limiterBand below it
    float limiterBand = 300; // rpm below maxRpm over which the limiter fades the torque
    float peakTorque = 320;  // N·m at the top of the curve
    // (rpm, fraction of peakTorque) at full throttle, by rising rpm; straight lines
    // between the points, flat beyond the first and the last.
    std::vector<Vec2> torqueCurve{
        {800, 0.55f}, {2000, 0.85f}, {3000, 1.0f}, {4200, 0.95f}, {5200, 0.75f}};
    // rpm the slipping clutch lets the engine reach at full throttle when the wheels
    // turn too slowly to carry it (pulling away); part throttle reaches part of it.
    float clutchRpm = 2200;
    float engineBrakeTorque = 45; // N·m the closed throttle drags with at maxRpm (in gear)
};

// The engine's side of a physics step: what it gives for a throttle at an rpm.
class VehicleEngine {
public:
    // Full-throttle torque from the curve (N·m), without the limiter.
    static float curveTorque(const EngineSettings& s, float rpm);
    // 1 well below the limiter, falling to 0 at maxRpm and above.
    static float limiterFactor(const EngineSettings& s, float rpm);
    // The rpm the engine runs at for a drivetrain turning the crank at drivetrainRpm:
    // never below idle, and lifted towards clutchRpm with the throttle while the
    // clutch slips.
    static float runningRpm(const EngineSettings& s, float drivetrainRpm, float throttle);
    // Crank torque for a throttle (0..1) with the engine at `rpm` and the drivetrain
    // at `drivetrainRpm` (the limiter watches the drivetrain, so wheel spin past the
    // limit cuts the power): positive drives, negative is the closed throttle's drag.
    static float torque(const EngineSettings& s, float rpm, float drivetrainRpm, float throttle);
};

} // namespace eng
