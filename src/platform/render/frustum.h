#pragma once

#include "platform/math/mat4.h"
#include "platform/render/bounds.h"

namespace eng {

// The six planes of a view volume, from a world-to-clip matrix; for culling boxes.
struct Frustum {
    // a x + b y + c z + d >= 0 inside.
    float planes[6][4];

    static Frustum fromMatrix(const Mat4& worldToClip) {
        Frustum f;
        auto row = [&](int r, int c) { return worldToClip.m[c][r]; };
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float* p = f.planes[i * 2 + s];
                float sign = s == 0 ? 1.0f : -1.0f;
                for (int c = 0; c < 4; ++c)
                    p[c] = row(3, c) + sign * row(i, c);
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (len > 0)
                    for (int c = 0; c < 4; ++c)
                        p[c] /= len;
            }
        return f;
    }

    // False only when the box lies wholly outside one plane.
    bool intersects(const Bounds& b) const {
        for (const auto& p : planes) {
            float d = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
            float r = std::fabs(p[0]) * b.extents.x + std::fabs(p[1]) * b.extents.y +
                      std::fabs(p[2]) * b.extents.z;
            if (d + r < 0) return false;
        }
        return true;
    }
};

} // namespace eng
