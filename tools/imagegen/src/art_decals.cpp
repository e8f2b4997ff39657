// Decal atlases: four sprites in a 2 x 2 grid (each a quarter of the sheet), straight
// alpha fading to nothing at the sprite's edge so no square outline shows on the ground.
#include "catalog.h"
#include "draw.h"
#include "noise.h"
#include "paint.h"

#include <cmath>

namespace imagegen {

namespace {

// Calls paint(q, sprite) for every pixel: q from -1 to 1 across its sprite, sprite 0..3
// (row by row). The painter returns the straight-alpha colour.
template <class F>
void paintSprites(Image& img, F paint) {
    const int half = img.width() / 2;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            int sprite = (y / half) * 2 + x / half;
            V2 q{(static_cast<float>(x % half) + 0.5f) / static_cast<float>(half) * 2.0f - 1.0f,
                 (static_cast<float>(y % half) + 0.5f) / static_cast<float>(half) * 2.0f - 1.0f};
            img.set(x, y, paint(q, sprite));
        }
}

float edgeFade(V2 q) {
    return 1.0f - smoothstep(0.8f, 0.98f, std::max(std::fabs(q.x), std::fabs(q.y)));
}

// Splashes of wet mud: a dark, wet middle inside a ring of paler splashed-up mud, with
// pale droplets around it. Dark against light keeps them readable on mud ground,
// which has the colour of neither.
void paintMud(Image& img) {
    paintSprites(img, [](V2 q, int s) {
        const uint32_t seed = 300 + static_cast<uint32_t>(s) * 17;
        float n = fbm(q * 2.2f + V2{3.0f, 1.0f}, 0, 4, seed);
        float r = length(q) + n * 0.35f;
        float blob = 1.0f - smoothstep(0.5f, 0.62f, r);
        float ring = smoothstep(0.3f, 0.46f, r); // 0 in the wet middle, 1 at its rim
        float drops = smoothstep(0.62f, 0.72f, fbm(q * 7.0f, 0, 2, seed + 5)) *
                      (1.0f - smoothstep(0.6f, 0.9f, length(q)));
        float a = std::max(blob, drops) * edgeFade(q);
        float wet = clamp01(0.5f + n);
        Col middle = mix(hex(0x150E08), hex(0x2A1C10), wet);
        Col rim = mix(hex(0x8A7050), hex(0xA88B64), wet);
        Col c = mix(middle, rim, std::max(ring, drops * (1.0f - blob)));
        return withAlpha(c, clamp01(a * 0.96f));
    });
}

// Tyre ruts: two dark treaded bands along the sprite (v runs along the track).
void paintRuts(Image& img) {
    paintSprites(img, [](V2 q, int s) {
        const uint32_t seed = 400 + static_cast<uint32_t>(s) * 13;
        float a = 0;
        for (float cx : {-0.55f, 0.55f}) {
            float wobble = fbm(V2{q.y * 2.0f, cx}, 0, 2, seed) * 0.08f;
            float d = std::fabs(q.x - cx - wobble);
            float band = 1.0f - smoothstep(0.16f, 0.24f, d);
            float tread = 0.75f + 0.25f * std::sin(q.y * 40.0f + std::fabs(q.x - cx) * 12.0f);
            a = std::max(a, band * tread);
        }
        float along = 1.0f - smoothstep(0.75f, 0.98f, std::fabs(q.y));
        float n = fbm(q * 5.0f, 0, 3, seed + 1);
        Col c = mix(hex(0x2A2218), hex(0x4A3C2C), clamp01(0.5f + n));
        return withAlpha(c, clamp01(a * along * (0.7f + 0.3f * n)));
    });
}

// Fallen leaves: a few leaf shapes in autumn colours, scattered.
void paintLeaves(Image& img) {
    const Col colours[] = {hex(0xC8641C), hex(0xE0A028), hex(0x9A3A18), hex(0xB8882C)};
    paintSprites(img, [&](V2 q, int s) {
        const uint32_t seed = 500 + static_cast<uint32_t>(s) * 29;
        Col out{0, 0, 0, 0};
        for (int i = 0; i < 7; ++i) {
            V2 c{hash01(i, s, seed) * 1.2f - 0.6f, hash01(i, s, seed + 1) * 1.2f - 0.6f};
            float ang = hash01(i, s, seed + 2) * 6.2832f;
            V2 d = q - c;
            V2 l{d.x * std::cos(ang) + d.y * std::sin(ang),
                 -d.x * std::sin(ang) + d.y * std::cos(ang)};
            // A leaf: an ellipse pointed at both ends, with a darker vein.
            float e = std::sqrt(l.x * l.x / 0.06f + l.y * l.y / 0.018f);
            float a = 1.0f - smoothstep(0.85f, 1.0f, e + std::fabs(l.x) * 0.4f);
            if (a <= out.a) continue;
            Col base = colours[(i + s) % 4];
            float vein = 1.0f - smoothstep(0.0f, 0.02f, std::fabs(l.y));
            out = withAlpha(mix(base, hex(0x5A2A10), vein * 0.6f), a);
        }
        return withAlpha(out, out.a * edgeFade(q));
    });
}

// Snow drifts: soft white heaps with bluish shading on one side.
void paintSnowDrifts(Image& img) {
    paintSprites(img, [](V2 q, int s) {
        const uint32_t seed = 600 + static_cast<uint32_t>(s) * 7;
        float n = fbm(q * 1.8f + V2{1.0f, 4.0f}, 0, 4, seed);
        V2 stretched{q.x * 0.8f, q.y * 1.3f};
        float r = length(stretched) + n * 0.3f;
        float a = (1.0f - smoothstep(0.35f, 0.75f, r)) * edgeFade(q);
        float lit = clamp01(0.7f - 0.4f * (q.x + q.y) + n * 0.3f);
        Col c = mix(hex(0xC8D8EC), hex(0xFAFCFF), lit);
        return withAlpha(c, clamp01(a));
    });
}

} // namespace

void addDecalArt(std::vector<Art>& out) {
    out.push_back({"decal_mud", 256, 256, paintMud});
    out.push_back({"decal_ruts", 256, 256, paintRuts});
    out.push_back({"decal_leaves", 256, 256, paintLeaves});
    out.push_back({"decal_snow", 256, 256, paintSnowDrifts});
}

} // namespace imagegen
