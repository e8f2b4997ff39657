#pragma once

#include "platform/math/vec2.h"

namespace eng {

// An axis-aligned rectangle: x, y of its corner, then width and height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

} // namespace eng
