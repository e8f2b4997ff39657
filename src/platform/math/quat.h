#pragma once

#include "platform/math/vec3.h"

namespace eng {

// A unit quaternion rotation. Euler angles are degrees, applied roll (z), then
// pitch (x), then yaw (y); a positive yaw turns clockwise seen from above.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat euler(float pitch, float yaw, float roll);
    static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // Rotation whose forward (z) is `forward` and whose up is as close to `up` as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat fromToRotation(Vec3 from, Vec3 to);

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;

    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        // v' = v + 2w(q×v) + 2q×(q×v)
        Vec3 q{x, y, z};
        Vec3 t = q.cross(v) * 2.0f;
        return v + t * w + q.cross(t);
    }
    // Exact, component by component (q and -q differ); sameRotation compares turns.
    bool operator==(const Quat& o) const = default;

    float dot(const Quat& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    bool isFinite() const {
        return eng::isFinite(x) && eng::isFinite(y) && eng::isFinite(z) && eng::isFinite(w);
    }
};

// Spherical interpolation the shorter way, fraction clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// The same turn but for rounding (q and -q are one turn): |a . b| within `tolerance`
// of 1; the default allows about 0.16 degrees.
inline bool sameRotation(const Quat& a, const Quat& b, float tolerance = 1e-6f) {
    return std::fabs(a.dot(b)) > 1.0f - tolerance;
}

} // namespace eng
