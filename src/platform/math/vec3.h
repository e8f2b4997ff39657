/*
 * Provides the vector arithmetic that the matrices, quaternions and rays are built on. Vectors are
 * small values passed by copy; only the compound assignments and the mutable index change one in
 * place. Lengths, distances and tolerance tests all come down to the dot product. Functions that
 * would divide by a tiny length return a fixed fallback instead of infinities or NaN.
 */
#pragma once

#include "platform/math/mathf.h"

namespace eng {

// A 3-vector in the world's frame: x right, y up, z forward (left-handed), metres.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Does not test for zero; normalized checks the length before it divides.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    // Exact, component by component; nearlyEqual allows for rounding.
    bool operator==(const Vec3& o) const = default;

    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    // In this left-handed frame right x up gives forward, and swapping the operands flips the
    // sign.
    constexpr Vec3 cross(Vec3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr Vec3 scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    // Avoids the square root, which is enough for comparing lengths.
    constexpr float sqrMagnitude() const { return dot(*this); }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec3 normalized() const {
        float m = magnitude();
        // Vectors no longer than 1e-5 become zero, not a unit vector, so callers that need a
        // direction must handle that result.
        return m > 1e-5f ? *this / m : Vec3{};
    }
    bool isFinite() const { return eng::isFinite(x) && eng::isFinite(y) && eng::isFinite(z); }

    // Indices are not checked: whatever is neither 0 nor 1 selects z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

inline float distance(Vec3 a, Vec3 b) {
    return (a - b).magnitude();
}

// Equal but for rounding: no further apart than `tolerance`.
inline bool nearlyEqual(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
    // Compares squares to save the root, so a negative tolerance would act like a positive one.
    return (a - b).sqrMagnitude() <= tolerance * tolerance;
}

// Linear interpolation with the fraction clamped to [0, 1].
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}

// The normal need not be unit length, since dividing by n2 makes up for it: v = (3, 4, 0) with
// normal (0, 2, 0) loses (0, 2, 0) * 8 / 4 and leaves (3, 0, 0). A near-zero normal defines no
// plane, so v is returned unchanged.
inline Vec3 projectOnPlane(Vec3 v, Vec3 normal) {
    float n2 = normal.sqrMagnitude();
    if (n2 < 1e-12f) return v;
    return v - normal * (v.dot(normal) / n2);
}

// Unsigned angle between two directions, degrees.
inline float angleBetween(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // A zero vector has no direction; the angle is then reported as 0.
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1 for parallel vectors, where acos would return NaN.
    return std::acos(clamp(a.dot(b) / d, -1.0f, 1.0f)) * kRad2Deg;
}

} // namespace eng
