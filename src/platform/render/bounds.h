/*
 * Keeps an axis-aligned box as centre and half sizes, which makes overlap tests a plain distance
 * comparison per axis. Growing the box goes through its corners instead: encapsulate turns it into
 * min and max, widens those and rebuilds it with fromMinMax. Nothing marks a box as empty, and the
 * tests expect extents that are not negative.
 */
#pragma once

#include "platform/math/mat4.h"

#include <algorithm>

namespace eng {

// An axis-aligned box: centre and half sizes, metres.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }

    // The old box always counts, even at zero size: a box at the origin with no extents, grown by
    // (2, 0, 0), gets centre (1, 0, 0) and extents (1, 0, 0). Start from the first point, not from
    // a zero box, unless the origin belongs inside.
    void encapsulate(Vec3 p) {
        Vec3 lo = min(), hi = max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        *this = fromMinMax(lo, hi);
    }
    void encapsulate(const Bounds& b) {
        // Two opposite corners are enough, because each axis is widened on its own.
        encapsulate(b.min());
        encapsulate(b.max());
    }
    // Points on a face count as inside.
    bool contains(Vec3 p) const {
        Vec3 d = p - center;
        return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y &&
               std::fabs(d.z) <= extents.z;
    }
    // The boxes share at least a point.
    bool intersects(const Bounds& b) const {
        Vec3 d = b.center - center, e = extents + b.extents;
        return std::fabs(d.x) <= e.x && std::fabs(d.y) <= e.y && std::fabs(d.z) <= e.z;
    }
    // The box around this box carried by an affine matrix.
    Bounds transformed(const Mat4& m) const {
        Vec3 c = m.multiplyPoint3x4(center);
        Vec3 e;
        // Each new half size sums the old ones weighted by the absolute matrix entries of that
        // row; with signs kept, a rotation could cancel them out. A quarter turn about y takes
        // extents (1, 2, 3) to (3, 2, 1).
        for (int row = 0; row < 3; ++row)
            e[row] = std::fabs(m.m[0][row]) * extents.x + std::fabs(m.m[1][row]) * extents.y +
                     std::fabs(m.m[2][row]) * extents.z;
        return {c, e};
    }
};

} // namespace eng
