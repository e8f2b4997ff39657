/*
 * Derives repeatable noise from an integer hash of lattice coordinates and a seed, with no stored
 * tables or state. Gradient and cellular noise wrap their lattice coordinates before hashing, and
 * that is what makes opposite edges of a tile match. The fractal sums layer several octaves and
 * divide by the total amplitude, so the range does not grow with the octave count.
 */
#include "noise.h"

namespace imagegen {

namespace {

int wrap(int i, int period) {
    if (period <= 0) return i;
    // The remainder can be negative, so it is shifted into [0, period): with period 4, -1 becomes
    // 3.
    int m = i % period;
    return m < 0 ? m + period : m;
}

float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float gradDot(int ix, int iy, float dx, float dy, uint32_t seed) {
    float a = hash01(ix, iy, seed) * 2.0f * kPi;
    return std::cos(a) * dx + std::sin(a) * dy;
}

} // namespace

uint32_t hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps on overflow by definition, so negative coordinates are fine too.
    // The rotation between mixing in x and y keeps swapped coordinates from cancelling out.
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float hash01(int x, int y, uint32_t seed) {
    // Keeps the top 24 bits, which a float holds exactly, so the quotient cannot round up to 1.
    return static_cast<float>(hash(x, y, seed) >> 8) / 16777216.0f;
}

float gradNoise(V2 p, int periodX, int periodY, uint32_t seed) {
    float fx = std::floor(p.x), fy = std::floor(p.y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float dx = p.x - fx, dy = p.y - fy;
    // Only the corner indices are wrapped; the offsets dx and dy stay local to the cell, so the
    // noise runs smoothly across the tile edge.
    int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    float n00 = gradDot(x0, y0, dx, dy, seed);
    float n10 = gradDot(x1, y0, dx - 1.0f, dy, seed);
    float n01 = gradDot(x0, y1, dx, dy - 1.0f, seed);
    float n11 = gradDot(x1, y1, dx - 1.0f, dy - 1.0f, seed);
    float u = fade(dx), v = fade(dy);
    return mixf(mixf(n00, n10, u), mixf(n01, n11, u), v) * 1.414f;
}

float fbm(V2 p, int period, int octaves, uint32_t seed, float gain) {
    return fbm(p, period, period, octaves, seed, gain);
}

float fbm(V2 p, int periodX, int periodY, int octaves, uint32_t seed, float gain) {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // A different seed per octave keeps the layers from lining up as scaled copies of one
        // pattern.
        sum += gradNoise(p, periodX, periodY, seed + static_cast<uint32_t>(o) * 101u) * amp;
        norm += amp;
        amp *= gain;
        p = p * 2.0f;
        // The periods must double along with p or the finer octaves would not tile: a period of 4
        // continues as 8, then 16. A period of 0 stays 0.
        periodX *= 2;
        periodY *= 2;
    }
    // At least one octave is needed, as norm would otherwise be 0.
    return sum / norm;
}

Cell worley(V2 p, int period, uint32_t seed, float jitter) {
    int ix = static_cast<int>(std::floor(p.x)), iy = static_cast<int>(std::floor(p.y));
    Cell best;
    best.f1 = 1e9f;
    best.f2 = 1e9f;
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            // The hash uses the wrapped cell while the position below uses the unwrapped one, so a
            // neighbour across the tile edge has the same jitter and id but lies at its true
            // offset.
            int cx = wrap(ix + ox, period), cy = wrap(iy + oy, period);
            V2 feature{static_cast<float>(ix + ox) + 0.5f + (hash01(cx, cy, seed) - 0.5f) * jitter,
                       static_cast<float>(iy + oy) + 0.5f +
                           (hash01(cx, cy, seed + 7u) - 0.5f) * jitter};
            V2 d = feature - p;
            float dist = length(d);
            if (dist < best.f1) {
                // The former nearest distance becomes the second nearest before it is overwritten.
                best.f2 = best.f1;
                best.f1 = dist;
                best.toNearest = d;
                best.id = hash(cx, cy, seed + 13u);
            } else if (dist < best.f2) {
                best.f2 = dist;
            }
        }
    }
    return best;
}

float noise1(float x, uint32_t seed) {
    float fx = std::floor(x);
    int i = static_cast<int>(fx);
    float t = x - fx;
    float g0 = hash01(i, 0, seed) * 2.0f - 1.0f;
    float g1 = hash01(i + 1, 0, seed) * 2.0f - 1.0f;
    float u = fade(t);
    // Each end contributes a slope times the distance from it, so the curve passes through 0 at
    // every integer x.
    return mixf(g0 * t, g1 * (t - 1.0f), u) * 2.0f;
}

float fbm1(float x, int octaves, uint32_t seed) {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += noise1(x, seed + static_cast<uint32_t>(o) * 31u) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2.0f;
    }
    return sum / norm;
}

} // namespace imagegen
