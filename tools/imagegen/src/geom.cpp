/*
 * Builds signed-distance shapes and combines them into larger ones. The sdf functions measure one
 * point against a primitive, while the builders wrap those formulas in closures that hold their
 * parameters by value, so a shape outlives the arguments it was made from. Combinators take
 * ownership of other shapes and, when sampled, call them and adjust either the point going in or
 * the distance coming out. Nothing is evaluated until the finished Sdf is called with a point.
 */
#include "geom.h"

#include <utility>

namespace imagegen {

namespace sdf {

float circle(V2 p, V2 c, float r) {
    return length(p - c) - r;
}

float roundBox(V2 p, V2 c, V2 half, float radius) {
    // Measures against a box shrunk by radius, which the return line then grows back to round the
    // corners. With half {10, 5} and radius 2, a point 13 to the right of the centre gives q = {5,
    // -3} and a distance of 5 - 2 = 3.
    V2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float capsule(V2 p, V2 a, V2 b, float r) {
    V2 pa = p - a, ba = b - a;
    float bb = dot(ba, ba);
    // When a and b coincide there is no direction to project on, so h stays 0 and the shape
    // becomes a circle around a.
    float h = bb > 0.0f ? clamp01(dot(pa, ba) / bb) : 0.0f;
    return length(pa - ba * h) - r;
}

float polygon(V2 p, const std::vector<V2>& v) {
    // v[0] is read before the loop, so the outline must hold at least one point. d stays a squared
    // distance until the final square root.
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        V2 e = v[j] - v[i];
        V2 w = p - v[i];
        V2 b = w - e * clamp01(dot(w, e) / dot(e, e));
        d = std::min(d, dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Each edge that crosses the point's horizontal line on one side of it flips the sign, so
        // an odd number of crossings means inside. Pairing >= with < keeps a vertex shared by two
        // edges from counting twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float ellipse(V2 p, V2 c, V2 r) {
    // Gradient-scaled estimate: close to exact near the outline, which is where it matters.
    V2 q = p - c;
    float k0 = length({q.x / r.x, q.y / r.y});
    float k1 = length({q.x / (r.x * r.x), q.y / (r.y * r.y)});
    // Near the centre both k0 and k1 approach 0, so the quotient is replaced by the distance to
    // the closer side.
    if (k1 < 1e-6f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.0f) / k1;
}

} // namespace sdf

Sdf circle(V2 c, float r) {
    return [=](V2 p) { return sdf::circle(p, c, r); };
}

Sdf roundBox(V2 c, V2 half, float radius) {
    return [=](V2 p) { return sdf::roundBox(p, c, half, radius); };
}

Sdf rect(float x0, float y0, float x1, float y1, float radius) {
    return roundBox({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f},
                    radius);
}

Sdf capsule(V2 a, V2 b, float r) {
    return [=](V2 p) { return sdf::capsule(p, a, b, r); };
}

Sdf polygon(std::vector<V2> v) {
    return [v = std::move(v)](V2 p) { return sdf::polygon(p, v); };
}

Sdf ellipse(V2 c, V2 r) {
    return [=](V2 p) { return sdf::ellipse(p, c, r); };
}

Sdf ring(V2 c, float r, float t) {
    return [=](V2 p) { return std::fabs(length(p - c) - r) - t; };
}

Sdf arc(V2 c, float r, float t, float a0, float a1) {
    float mid = (a0 + a1) * 0.5f;
    float halfSpan = (a1 - a0) * 0.5f;
    V2 e0 = c + V2{std::cos(a0), std::sin(a0)} * r;
    V2 e1 = c + V2{std::cos(a1), std::sin(a1)} * r;
    return [=](V2 p) {
        V2 d = p - c;
        float ang = std::atan2(d.y, d.x) - mid;
        // Angles are compared relative to the middle of the arc, so a span across the atan2 seam
        // still works. For 170 to 190 degrees, a point at -175 gives -355, wraps to 5 and lies
        // within the half span of 10.
        while (ang > kPi)
            ang -= 2.0f * kPi;
        while (ang < -kPi)
            ang += 2.0f * kPi;
        if (std::fabs(ang) <= halfSpan) return std::fabs(length(d) - r) - t;
        return std::min(length(p - e0), length(p - e1)) - t;
    };
}

Sdf halfPlane(V2 o, V2 n) {
    V2 nn = normalize(n);
    return [=](V2 p) { return dot(p - o, nn); };
}

Sdf stroke(const std::vector<V2>& pts, float r) {
    return [pts, r](V2 p) {
        // Fewer than two points leave this large distance everywhere, which makes an empty shape.
        float d = 1e9f;
        for (size_t i = 1; i < pts.size(); ++i)
            d = std::min(d, sdf::capsule(p, pts[i - 1], pts[i], r));
        return d;
    };
}

Sdf star(V2 c, int n, float r0, float r1) {
    std::vector<V2> v;
    for (int i = 0; i < n * 2; ++i) {
        // Steps by half a point's angle, starting straight up. With n = 5 the vertices are 36
        // degrees apart, alternating outer and inner radius.
        float a = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(n);
        float r = (i % 2 == 0) ? r1 : r0;
        v.push_back(c + V2{std::cos(a), std::sin(a)} * r);
    }
    return polygon(std::move(v));
}

Sdf unite(std::initializer_list<Sdf> parts) {
    return unite(std::vector<Sdf>(parts));
}

Sdf unite(std::vector<Sdf> parts) {
    return [parts = std::move(parts)](V2 p) {
        float d = 1e9f;
        for (const Sdf& s : parts)
            d = std::min(d, s(p));
        return d;
    };
}

Sdf intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), b(p)); };
}

Sdf subtract(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), -b(p)); };
}

Sdf smoothUnite(Sdf a, Sdf b, float k) {
    return [a = std::move(a), b = std::move(b), k](V2 p) {
        float da = a(p), db = b(p);
        // k is the width of the blend and must be positive. Where both distances are equal, h is
        // 0.5 and the result dips k / 4 below them, which fills the seam.
        float h = clamp01(0.5f + 0.5f * (db - da) / k);
        return mixf(db, da, h) - k * h * (1.0f - h);
    };
}

Sdf grow(Sdf a, float r) {
    return [a = std::move(a), r](V2 p) { return a(p) - r; };
}

Sdf shell(Sdf a, float t) {
    return [a = std::move(a), t](V2 p) { return std::fabs(a(p)) - t; };
}

Sdf translate(Sdf a, V2 d) {
    return [a = std::move(a), d](V2 p) { return a(p - d); };
}

Sdf transform(Sdf a, V2 pivot, float angle, float scale) {
    return [a = std::move(a), pivot, angle, scale](V2 p) {
        // The sample point is moved by the inverse transform instead of moving the shape.
        // Multiplying the result by scale turns it back into pixel distance, so scale must be
        // positive.
        V2 q = rotate(p - pivot, -angle) / scale + pivot;
        return a(q) * scale;
    };
}

Sdf mirrorX(Sdf a, float axis) {
    // Both sides read the shape at or left of the axis, so whatever lies to its right is replaced
    // by the mirrored left half.
    return [a = std::move(a), axis](V2 p) { return a({axis - std::fabs(p.x - axis), p.y}); };
}

} // namespace imagegen
