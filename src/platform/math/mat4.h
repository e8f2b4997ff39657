#pragma once

#include "platform/math/quat.h"

namespace eng {

// A 4x4 matrix, column-major (m[column][row]) as OpenGL expects; vectors are columns.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 scale(Vec3 s);
    static Mat4 rotation(const Quat& q);
    // Translation * rotation * scale.
    static Mat4 trs(Vec3 t, const Quat& q, Vec3 s);
    // Perspective projection of our left-handed view space (z forward) into GL clip space.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    // Orthographic projection onto GL clip space of the box [l, r] x [b, t] x [n, f].
    static Mat4 ortho(float l, float r, float b, float t, float n, float f);

    Mat4 operator*(const Mat4& o) const;
    Vec3 multiplyPoint(Vec3 p) const;    // with perspective divide
    Vec3 multiplyPoint3x4(Vec3 p) const; // affine only
    Vec3 multiplyVector(Vec3 v) const;   // no translation
    Mat4 inverse() const;
    Mat4 transposed() const;
    const float* data() const { return &m[0][0]; }
};

} // namespace eng
