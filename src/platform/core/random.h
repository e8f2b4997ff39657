#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The engine's seedable random numbers; the same seed gives the same draws.
class Random {
public:
    explicit Random(uint32_t seed = 12345) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }

    // A uniform integer k with lo <= k < hi; equal (or reversed) bounds give lo.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
    }
    // A uniform float in [lo, hi].
    float range(float lo, float hi) {
        if (hi <= lo) return lo;
        return std::uniform_real_distribution<float>(lo, hi)(gen_);
    }
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

} // namespace eng
