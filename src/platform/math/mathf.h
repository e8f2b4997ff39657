#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline float clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline int clamp(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}
inline float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

// Linear interpolation with the fraction clamped to [0, 1].
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Wraps t into [0, length).
inline float repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    return r >= length ? 0.0f : r;
}

// Signed shortest difference from angle a to angle b, in (-180, 180] degrees.
inline float deltaAngle(float a, float b) {
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// Angle interpolation along the shorter way around; fraction clamped to [0, 1].
inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Wraps an angle into [0, 360).
inline float normalizeAngle(float degrees) {
    return repeat(degrees, 360.0f);
}

// Rounds to the nearest whole number, an exact half going to the even neighbour.
inline float roundHalfEven(float v) {
    return std::nearbyint(v);
}

inline float sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

inline bool isFinite(float v) {
    return std::isfinite(v);
}

} // namespace eng
