/*
 * Provides colour arithmetic and gradients. Each gradient paint reduces a position to a number t
 * and leaves the colour choice to sampleStops, so all of them treat the ends alike: beyond the
 * first or last stop the colour stays constant.
 */
#include "paint.h"

#include <utility>

namespace imagegen {

Col hex(uint32_t rgb, float a) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            a};
}

Col mix(Col a, Col b, float t) {
    return {mixf(a.r, b.r, t), mixf(a.g, b.g, t), mixf(a.b, b.b, t), mixf(a.a, b.a, t)};
}

Col shade(Col c, float k) {
    // The target takes the alpha of c, and k is limited to a full blend, so values beyond -1 or 1
    // change nothing further.
    Col target = k > 0.0f ? Col{1.0f, 1.0f, 0.95f, c.a} : Col{0.0f, 0.0f, 0.0f, c.a};
    Col out = mix(c, target, std::min(std::fabs(k), 1.0f));
    out.a = c.a;
    return out;
}

Col withAlpha(Col c, float a) {
    c.a = a;
    return c;
}

Col sampleStops(const std::vector<Stop>& stops, float t) {
    // The list must not be empty and must be sorted by t. Between stops at 0 and 0.5, t = 0.25
    // gives u = 0.5, an even mix.
    if (t <= stops.front().t) return stops.front().c;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            float span = stops[i].t - stops[i - 1].t;
            float u = span > 0.0f ? (t - stops[i - 1].t) / span : 1.0f;
            return mix(stops[i - 1].c, stops[i].c, u);
        }
    }
    return stops.back().c;
}

Paint solid(Col c) {
    return [c](V2) { return c; };
}

Paint linear(V2 a, V2 b, std::vector<Stop> stops) {
    V2 ab = b - a;
    // The lower limit avoids a division by zero when a and b coincide; every point then gets t =
    // 0.
    float inv = 1.0f / std::max(dot(ab, ab), 1e-6f);
    return [a, ab, inv, stops = std::move(stops)](V2 p) {
        return sampleStops(stops, dot(p - a, ab) * inv);
    };
}

Paint linear(V2 a, V2 b, Col c0, Col c1) {
    return linear(a, b, {{0.0f, c0}, {1.0f, c1}});
}

Paint radial(V2 c, float r, std::vector<Stop> stops) {
    // Passing a V2 selects the elliptical overload, which does the work.
    return radial(c, V2{r, r}, std::move(stops));
}

Paint radial(V2 c, V2 r, std::vector<Stop> stops) {
    return [c, r, stops = std::move(stops)](V2 p) {
        V2 q = p - c;
        return sampleStops(stops, length({q.x / r.x, q.y / r.y}));
    };
}

Paint radial(V2 c, float r, Col c0, Col c1) {
    return radial(c, r, {{0.0f, c0}, {1.0f, c1}});
}

} // namespace imagegen
