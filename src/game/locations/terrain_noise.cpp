/*
 * Makes smooth random fields that are the same for the same seed, by hashing lattice points
 * through a shuffled table of 0 to 255. The constructor fills the table and the sampling methods
 * just read it, so the order of calls does not matter. at blends gradients from four corners, at3
 * blends plain values from eight, and fbm stacks several layers of at. The pattern repeats every
 * 256 units along each axis.
 */
#include "game/locations/terrain_noise.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace offroad {

TerrainNoise::TerrainNoise(uint32_t seed) {
    std::mt19937 g(seed);
    for (int i = 0; i < 256; ++i)
        perm_[i] = i;
    std::shuffle(perm_, perm_ + 256, g);
    // The second copy lets a table value plus an offset be used as an index up to 511 without
    // wrapping at 256 first.
    for (int i = 0; i < 256; ++i)
        perm_[256 + i] = perm_[i];
}

namespace {
// The curve has no slope or curvature at 0 and 1, so neighbouring cells join without a crease.
float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
} // namespace

float TerrainNoise::at(float x, float y) const {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float xf = x - xi, yf = y - yi;
    float u = fade(xf), v = fade(yf);
    auto grad = [&](int ix, int iy, float dx, float dy) {
        // Three bits of the hash choose one of eight directions, all about 1.4142 long; the factor
        // 0.7071 at the end takes that length out again.
        int h = perm_[(perm_[ix & 255] + iy) & 511] & 7;
        static const float gx[8] = {1, -1, 1, -1, 1.4142f, -1.4142f, 0, 0};
        static const float gy[8] = {1, 1, -1, -1, 0, 0, 1.4142f, -1.4142f};
        return gx[h] * dx + gy[h] * dy;
    };
    float n00 = grad(xi, yi, xf, yf), n10 = grad(xi + 1, yi, xf - 1, yf);
    float n01 = grad(xi, yi + 1, xf, yf - 1), n11 = grad(xi + 1, yi + 1, xf - 1, yf - 1);
    float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
    return (a + (b - a) * v) * 0.7071f;
}

float TerrainNoise::fbm(float x, float y, int octaves, float gain, float ridged) const {
    float sum = 0, amp = 1, freq = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // The shift per octave keeps the layers' lattice points, where the noise is zero, from
        // coinciding at the origin.
        float n = at(x * freq + o * 17.3f, y * freq - o * 9.1f);
        // The fold gives 1 where the noise crosses zero and -1 where it reaches either extreme, so
        // crests run along the crossings.
        float r = 1.0f - 2.0f * std::fabs(n);
        sum += amp * (n * (1 - ridged) + r * ridged);
        norm += amp;
        amp *= gain;
        freq *= 2.03f;
    }
    // Dividing by the summed amplitudes, 1.75 for three octaves at gain 0.5, keeps the range
    // independent of the octave count.
    return sum / norm;
}

float TerrainNoise::at3(float x, float y, float z) const {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y)),
        zi = static_cast<int>(std::floor(z));
    float u = fade(x - xi), v = fade(y - yi), w = fade(z - zi);
    auto val = [&](int a, int b, int c) {
        return perm_[(perm_[(perm_[a & 255] + b) & 511] + c) & 511] / 127.5f - 1.0f;
    };
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float x00 = lerp(val(xi, yi, zi), val(xi + 1, yi, zi), u);
    float x10 = lerp(val(xi, yi + 1, zi), val(xi + 1, yi + 1, zi), u);
    float x01 = lerp(val(xi, yi, zi + 1), val(xi + 1, yi, zi + 1), u);
    float x11 = lerp(val(xi, yi + 1, zi + 1), val(xi + 1, yi + 1, zi + 1), u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

} // namespace offroad
