#pragma once

namespace eng {

// A tyre's grip as a function of how fast it slides over the ground.
//
// Slip is a sliding speed in metres per second, as measured at a rolling speed of up
// to 10 m/s: along the wheel, the wheel's surface speed minus the ground speed
// (positive while the tyre spins faster than the ground, as when accelerating;
// negative while braking); across the wheel, the sideways speed of the contact patch
// over the ground. Faster than 10 m/s both are scaled by 10 / rolling speed, so at
// speed they follow the slip ratio and the slip angle: a slip of 1 is then a 10 %
// slip ratio, or a slip angle of 5.7 degrees.
//
// Values are grip on a scale where kGripPerLoad (300) is a friction coefficient
// of 1, i.e. the tyre pushes with a force equal to the load it carries:
//     force = evaluate(|slip|) / 300 x stiffness x load x ground grip      (newtons)
// So extremumValue 300 with asymptoteValue 100 is a tyre that grips with mu 1.0 at
// extremumSlip and slides with mu 0.33 past asymptoteSlip; 1500 / 2500 is a tyre
// that holds hard (mu 5 to 8), which suits a parked car. While a wheel slides slower
// than 1 m/s the tyre holds with the curve's peak whatever the slip (static grip).
//
// The curve rises from 0 at no slip to extremumValue at extremumSlip (a parabola
// whose slope is zero at the extremum), then eases (smoothstep) to asymptoteValue
// at asymptoteSlip and stays there.
struct WheelFrictionCurve {
    float extremumSlip = 1.0f;     // m/s of sliding where grip peaks
    float extremumValue = 300.0f;  // grip at the peak (300 = mu 1)
    float asymptoteSlip = 3.0f;    // m/s of sliding from which grip stays at asymptoteValue
    float asymptoteValue = 200.0f; // grip while sliding hard (300 = mu 1)
    float stiffness = 1.0f;        // multiplies the whole curve; 0 switches the tyre's grip off

    // Curve value at a sliding speed (m/s); the sign of slip is ignored.
    float evaluate(float slip) const {
        float s = slip < 0 ? -slip : slip;
        if (!(s == s) || !isFiniteValue(extremumValue) || !isFiniteValue(asymptoteValue)) return 0;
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
    // The largest value the curve reaches (the grip a tyre holds with while standing).
    float peak() const { return extremumValue > asymptoteValue ? extremumValue : asymptoteValue; }

private:
    static bool isFiniteValue(float v) { return v - v == 0; }
};

// Curve value that means a friction coefficient of 1 (force equal to the wheel's load).
constexpr float kGripPerLoad = 300.0f;

} // namespace eng
