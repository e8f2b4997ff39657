// 2D vectors, scalar helpers and signed-distance shapes in pixel units.
// Distances are negative inside a shape; y grows downwards as in the image.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace imagegen {

constexpr float kPi = 3.14159265358979f;

struct V2 {
    float x = 0.0f;
    float y = 0.0f;
};

inline V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator-(V2 a) {
    return {-a.x, -a.y};
}
inline V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
inline V2 operator*(float s, V2 a) {
    return {a.x * s, a.y * s};
}
inline V2 operator/(V2 a, float s) {
    return {a.x / s, a.y / s};
}
inline float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float cross(V2 a, V2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float length(V2 a) {
    return std::sqrt(dot(a, a));
}
inline V2 normalize(V2 a) {
    float l = length(a);
    return l > 1e-6f ? a / l : V2{0.0f, 0.0f};
}
// Rotation by `angle` radians (clockwise on screen because y points down).
inline V2 rotate(V2 a, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
inline V2 lerp(V2 a, V2 b, float t) {
    return a + (b - a) * t;
}

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float mixf(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float smoothstep(float e0, float e1, float v) {
    float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// A shape as a function from a point to its signed distance.
using Sdf = std::function<float(V2)>;

namespace sdf {

float circle(V2 p, V2 c, float r);
float roundBox(V2 p, V2 c, V2 half, float radius);
float capsule(V2 p, V2 a, V2 b, float r);
float polygon(V2 p, const std::vector<V2>& v);
float ellipse(V2 p, V2 c, V2 r);

} // namespace sdf

// Shape builders.
Sdf circle(V2 c, float r);
Sdf roundBox(V2 c, V2 half, float radius);
Sdf rect(float x0, float y0, float x1, float y1, float radius = 0.0f);
Sdf capsule(V2 a, V2 b, float r);
Sdf polygon(std::vector<V2> v);
Sdf ellipse(V2 c, V2 r);
// Ring of radius r and half thickness t; with a0 < a1 only the arc between those
// angles (radians, 0 = +x, growing clockwise on screen), with round caps.
Sdf ring(V2 c, float r, float t);
Sdf arc(V2 c, float r, float t, float a0, float a1);
// Half-plane: inside where dot(p - o, n) < 0.
Sdf halfPlane(V2 o, V2 n);
// Polyline of capsules through the points.
Sdf stroke(const std::vector<V2>& pts, float r);
// Star with n points between radii r0 (inner) and r1 (outer), first point up.
Sdf star(V2 c, int n, float r0, float r1);

// Combinators.
Sdf unite(std::initializer_list<Sdf> parts);
Sdf unite(std::vector<Sdf> parts);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf smoothUnite(Sdf a, Sdf b, float k);
Sdf grow(Sdf a, float r);
Sdf shell(Sdf a, float t);
Sdf translate(Sdf a, V2 d);
// Rotate and scale the shape about `pivot`.
Sdf transform(Sdf a, V2 pivot, float angle, float scale = 1.0f);
Sdf mirrorX(Sdf a, float axis);

} // namespace imagegen
