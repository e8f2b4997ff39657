#pragma once

#include "platform/math/mathf.h"

namespace eng {

// A linear RGBA colour, components in [0, 1] unless high dynamic range.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }

    // From 0–255 components.
    static constexpr Color rgb8(int r, int g, int b, int a = 255) {
        // Dividing by 255.0f keeps the division in floating point: 51 gives 0.2 and 255 gives 1.
        // Inputs outside 0–255 are not clamped.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    // Exact, component by component; nearlyEqual allows for rounding.
    bool operator==(const Color& o) const = default;
};

// Equal but for rounding: the four components no further apart than `tolerance`
// (as a distance in RGBA).
inline bool nearlyEqual(Color a, Color b, float tolerance = 1e-5f) {
    Color d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a <= tolerance * tolerance;
}

// Component-wise interpolation, fraction clamped to [0, 1].
inline Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
}

} // namespace eng
