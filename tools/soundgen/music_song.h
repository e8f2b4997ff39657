// What every music track shares while it is being written: tempo, key, the mix and a
// seeded random source, plus small helpers for placing hits like a human player.
#pragma once

#include "music_instruments.h"
#include "music_theory.h"

namespace soundgen::music {

inline constexpr int kMusicRate = 22050;

struct Song {
    Song(double bpm, Key songKey, int songBars, uint64_t seed)
        : grid{bpm}, key(songKey), bars(songBars), rng(seed),
          mix(kMusicRate, songBars * grid.bar()) {}

    Grid grid;
    Key key;
    int bars;
    Rng rng;
    Mix mix;

    // Time of a sixteenth-note step in a bar, nudged by up to `jitterMs` milliseconds.
    double step(int bar, double sixteenth, double jitterMs = 2.5) {
        return grid.at(bar, sixteenth / 4.0) + rng.range(-jitterMs, jitterMs) * 0.001;
    }
    // A velocity with a little random variation.
    float vel(float v, float spread = 0.08f) { return v * float(rng.range(1.0 - spread, 1.0)); }
    const Progression& choose(const std::vector<Progression>& options) {
        return options[size_t(rng.below(int(options.size())))];
    }
};

} // namespace soundgen::music
