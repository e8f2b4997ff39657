// Seeded, deterministic noise. Periods are in lattice cells: noise sampled over [0, period)
// repeats exactly, which makes textures tile. A period of 0 means no repetition.
#pragma once

#include "geom.h"

#include <cstdint>

namespace imagegen {

uint32_t hash(int x, int y, uint32_t seed);
// Uniform in [0, 1).
float hash01(int x, int y, uint32_t seed);

// Gradient (Perlin-style) noise, roughly in [-1, 1].
float gradNoise(V2 p, int periodX, int periodY, uint32_t seed);
// Fractal sum of gradient noise; each octave doubles frequency and period. Roughly [-1, 1].
float fbm(V2 p, int period, int octaves, uint32_t seed, float gain = 0.5f);
float fbm(V2 p, int periodX, int periodY, int octaves, uint32_t seed, float gain = 0.5f);

// Cellular noise: distances to the nearest and second nearest jittered feature point.
struct Cell {
    float f1 = 0.0f;
    float f2 = 0.0f;
    V2 toNearest;    // from the sample to the nearest feature point
    uint32_t id = 0; // hash of the nearest feature's cell, stable across tiling
};
Cell worley(V2 p, int period, uint32_t seed, float jitter = 1.0f);

// Smooth 1D noise in about [-1, 1] and its fractal sum (hill outlines and the like).
float noise1(float x, uint32_t seed);
float fbm1(float x, int octaves, uint32_t seed);

} // namespace imagegen
