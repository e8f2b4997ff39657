/*
 * Builds rotations from angles and directions, reads Euler angles back, and interpolates between
 * rotations. euler and the half-turn case of fromToRotation go through angleAxis, lookRotation
 * goes through fromBasis, and slerp and rotateTowards rely on slerpUnclamped. eulerAngles and
 * angleBetween expect quaternions of unit length.
 */
#include "platform/math/quat.h"

namespace eng {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees gives h = 45 degrees, so s and w are both
    // about 0.707.
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float pitch, float yaw, float roll) {
    // yaw * pitch * roll: roll is applied first, yaw last.
    return angleAxis(yaw, Vec3::up()) * angleAxis(pitch, Vec3::right()) *
           angleAxis(roll, Vec3::forward());
}

Quat Quat::normalized() const {
    float m = std::sqrt(dot(*this));
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

// r, u and f must be orthonormal with r × u = f. Every branch divides by s, and the choice of
// branch keeps s well away from zero. A half turn about y has the diagonal (-1, 1, -1) and trace
// -1, takes the m11 branch, and gets s = 4 and y = 1.
static Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
    // Rows of the rotation matrix whose columns are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vec3 r = up.cross(f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: any perpendicular right vector will do.
        Vec3 other = std::fabs(f.z) < 0.9f ? Vec3::forward() : Vec3::right();
        r = other.cross(f);
    }
    // `up` need not be perpendicular to f, so r can be shorter than 1; u then comes out at unit
    // length by itself.
    r = r.normalized();
    Vec3 u = f.cross(r);
    return fromBasis(r, u, f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = a.dot(b);
    if (d > 1.0f - 1e-6f) return identity();
    // Opposite directions have no usable cross product, so this makes a half turn about a
    // perpendicular axis, trying up when a lies along right.
    if (d < -1.0f + 1e-6f) {
        Vec3 axis = Vec3::right().cross(a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::up().cross(a);
        return angleAxis(180.0f, axis);
    }
    Vec3 c = a.cross(b);
    // The cross product with 1 + d is a multiple of the half-angle quaternion, so normalising is
    // enough and no trigonometry is needed.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vec3 Quat::eulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz needed for the extraction.
    float m12 = 2.0f * (y * z - w * x);
    float m02 = 2.0f * (x * z + w * y);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float m20 = 2.0f * (x * z - w * y);
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float sp = clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sp);
    float yaw, roll;
    if (std::fabs(sp) < 0.99999f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // At a pitch of ±90 yaw and roll turn about the same axis, so the whole turn goes into
        // yaw.
        yaw = std::atan2(-m20, m00);
        roll = 0.0f;
    }
    return {normalizeAngle(pitch * kRad2Deg), normalizeAngle(yaw * kRad2Deg),
            normalizeAngle(roll * kRad2Deg)};
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    float d = a.dot(b);
    if (d < 0) {
        // b and -b are the same rotation; the flip picks the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        // sin(theta) nears zero here, and the weights below would divide by it.
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quat slerp(Quat a, Quat b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

float angleBetween(const Quat& a, const Quat& b) {
    float d = std::fabs(a.dot(b));
    return d > 1.0f - 1e-7f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle == 0.0f) return to;
    // Rotations 90 degrees apart with a step of 30 give t = 1/3; the cap at 1 prevents
    // overshooting.
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

} // namespace eng
