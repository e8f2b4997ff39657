/*
 * Turns signed distances into pixels: each effect samples a shape at pixel centres, maps the
 * distance to a coverage and blends a colour by it. Blending goes through forNear, which skips
 * whole tiles out of reach, while clipTo visits every pixel because it must also erase outside the
 * shape. Everything is drawn in place, so call order is layer order, as in drawStyled.
 */
#include "draw.h"

namespace imagegen {

namespace {

// Tied to the reach below: half the diagonal of an 8-pixel tile is 5.66, rounded up.
constexpr int kTile = 8;
// Half diagonal of a tile: a tile whose centre is further than this plus the reach of the
// effect from the shape cannot touch it.
constexpr float kTileReach = 5.7f;

// Visit every pixel whose centre may lie within `reach` pixels of the shape (or inside it).
template <class F>
void forNear(Image& img, const Sdf& shape, float reach, F&& perPixel) {
    for (int ty = 0; ty < img.height(); ty += kTile) {
        for (int tx = 0; tx < img.width(); tx += kTile) {
            V2 c{static_cast<float>(tx) + kTile * 0.5f, static_cast<float>(ty) + kTile * 0.5f};
            // One sample rejects up to 64 pixels. A distance that overstates how far away the
            // outline is would leave square holes, so such shapes need a larger reach.
            if (shape(c) > kTileReach + reach) continue;
            int y1 = std::min(ty + kTile, img.height());
            int x1 = std::min(tx + kTile, img.width());
            for (int y = ty; y < y1; ++y) {
                for (int x = tx; x < x1; ++x) {
                    V2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    perPixel(x, y, p);
                }
            }
        }
    }
}

// Central differences over one pixel; the result points outwards, where the distance grows.
V2 gradientAt(const Sdf& shape, V2 p) {
    const float e = 0.5f;
    V2 g{shape({p.x + e, p.y}) - shape({p.x - e, p.y}),
         shape({p.x, p.y + e}) - shape({p.x, p.y - e})};
    return normalize(g);
}

} // namespace

void fill(Image& img, const Sdf& shape, const Paint& paint, float opacity, float margin) {
    forNear(img, shape, 1.0f + margin, [&](int x, int y, V2 p) {
        float cov = clamp01(0.5f - shape(p));
        if (cov > 0.0f) img.blend(x, y, paint(p), cov * opacity);
    });
}

void fill(Image& img, const Sdf& shape, Col c, float opacity, float margin) {
    fill(img, shape, solid(c), opacity, margin);
}

void fillSoft(Image& img, const Sdf& shape, Col c, float blur, float opacity) {
    // Keeps the two smoothstep edges apart when the blur is zero.
    blur = std::max(blur, 0.5f);
    forNear(img, shape, blur + 1.0f, [&](int x, int y, V2 p) {
        float cov = 1.0f - smoothstep(-blur, blur, shape(p));
        if (cov > 0.0f) img.blend(x, y, c, cov * opacity);
    });
}

void bevel(Image& img, const Sdf& shape, float width, float strength) {
    const V2 light = normalize({-0.45f, -0.9f});
    forNear(img, shape, 1.0f, [&](int x, int y, V2 p) {
        float d = shape(p);
        float cov = clamp01(0.5f - d);
        float depth = -d;
        // Returning early for deep pixels saves the four extra shape samples of gradientAt.
        if (cov <= 0.0f || depth > width) return;
        float f = 1.0f - smoothstep(0.0f, width, std::max(depth, 0.0f));
        // Positive where the outline faces the light, which gives a white edge; negative on the
        // far side, which gives a black one.
        float k = dot(gradientAt(shape, p), light) * strength * f;
        Col c = k > 0.0f ? Col{1.0f, 1.0f, 0.95f, std::min(k, 1.0f)}
                         : Col{0.0f, 0.0f, 0.0f, std::min(-k, 1.0f)};
        img.blend(x, y, c, cov);
    });
}

void innerShadow(Image& img, const Sdf& shape, V2 offset, float blur, Col c) {
    forNear(img, shape, 1.0f, [&](int x, int y, V2 p) {
        float cov = clamp01(0.5f - shape(p));
        if (cov <= 0.0f) return;
        // Pixels inside the shape but outside its shifted copy take the colour: an offset of (0,
        // 3) darkens about 3 pixels along the top edge.
        float outside = smoothstep(-blur, blur, shape(p - offset));
        img.blend(x, y, c, cov * outside);
    });
}

void gloss(Image& img, const Sdf& region, float y0, float y1, float alpha) {
    forNear(img, region, 1.0f, [&](int x, int y, V2 p) {
        float cov = clamp01(0.5f - region(p));
        if (cov <= 0.0f) return;
        // y0 and y1 must differ. The fade is squared below, so halfway down a quarter of the alpha
        // is left.
        float t = clamp01((p.y - y0) / (y1 - y0));
        img.blend(x, y, {1.0f, 1.0f, 1.0f, alpha * (1.0f - t) * (1.0f - t)}, cov);
    });
}

void clipTo(Image& img, const Sdf& shape) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            float cov =
                clamp01(0.5f - shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
            Col& p = img.at(x, y);
            // Colour is scaled along with alpha, so stored pixels are treated as premultiplied.
            p = {p.r * cov, p.g * cov, p.b * cov, p.a * cov};
        }
    }
}

void drawStyled(Image& img, const Sdf& shape, const Style& s) {
    // The shadow is cast by the shape grown by its outline, so it matches the full silhouette.
    if (s.shadowBlur > 0.0f)
        fillSoft(img, translate(grow(shape, s.outline), s.shadowOffset), {0.0f, 0.0f, 0.0f, 1.0f},
                 s.shadowBlur, s.shadowAlpha);
    // The outline is a complete larger shape that the body then covers, so a translucent fill
    // would let it show through.
    if (s.outline > 0.0f) fill(img, grow(shape, s.outline), s.outlineColor);
    fill(img, shape, s.fill);
    if (s.bevel > 0.0f) bevel(img, shape, s.bevel, s.bevelStrength);
}

} // namespace imagegen
