#pragma once

#include <cstdint>

namespace offroad {

// Smooth gradient noise on a unit lattice, seeded; values roughly in [-1, 1].
// Used for the terrain's hills, the ground's colour patches and the rocks' bumps.
class TerrainNoise {
public:
    explicit TerrainNoise(uint32_t seed);

    float at(float x, float y) const;
    // Fractal sum of octaves, each 2.03 times finer and `gain` times weaker;
    // `ridged` 0..1 folds each octave into sharp crests.
    float fbm(float x, float y, int octaves, float gain, float ridged = 0) const;
    // 3D value noise (for bumps on round shapes), roughly [-1, 1].
    float at3(float x, float y, float z) const;

private:
    int perm_[512];
};

} // namespace offroad
