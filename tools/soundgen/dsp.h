// Small signal-processing kit shared by the sound effects and the music synthesiser:
// a seeded random source, filters, oscillators and whole-buffer helpers.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A finished sound: interleaved samples in [-1, 1].
struct Audio {
    int sampleRate = 22050; // samples per second per channel
    int channels = 1;
    std::vector<float> samples;

    double seconds() const {
        return double(samples.size()) / double(channels) / double(sampleRate);
    }
};

// SplitMix64: tiny, fast and identical on every platform, unlike the std distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1): white noise.
    float noise() { return float(uniform() * 2.0 - 1.0); }
    // Integer in [0, n).
    int below(int n) { return int(uniform() * n); }
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t state_;
};

// One-pole low-pass; cutoff in Hz.
class OnePole {
public:
    void setCutoff(double hz, double sampleRate) {
        a_ = float(1.0 - std::exp(-kTwoPi * hz / sampleRate));
    }
    float lowpass(float x) { return y_ += a_ * (x - y_); }
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// Second-order filter with the usual audio-cookbook shapes.
class Biquad {
public:
    enum class Shape { Lowpass, Highpass, Bandpass, Peak };

    void set(Shape shape, double hz, double q, double sampleRate, double gainDb = 0.0);
    float process(float x) {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// State-variable filter (trapezoidal form): stays stable while its cutoff is swept,
// which the synth voices do every few samples.
class Svf {
public:
    void set(double hz, double q, double sampleRate);
    // Returns the low-pass output; band() holds the band-pass output of the same step.
    float lowpass(float x) {
        float v3 = x - ic2_;
        float v1 = a1_ * ic1_ + a2_ * v3;
        float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        band_ = v1;
        return v2;
    }
    float band() const { return band_; }

private:
    float a1_ = 1, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0, band_ = 0;
};

// Band-limited step correction for saw and square oscillators; phase in [0, 1).
inline double polyBlep(double phase, double inc) {
    if (phase < inc) {
        double t = phase / inc;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - inc) {
        double t = (phase - 1.0) / inc;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phase-accumulating oscillator; frequency may change every sample.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase_(startPhase) {}

    float sine(double hz, double sampleRate) {
        float v = float(std::sin(kTwoPi * phase_));
        advance(hz / sampleRate);
        return v;
    }
    float saw(double hz, double sampleRate) {
        double inc = hz / sampleRate;
        double v = 2.0 * phase_ - 1.0 - polyBlep(phase_, inc);
        advance(inc);
        return float(v);
    }
    float square(double hz, double sampleRate, double width = 0.5) {
        double inc = hz / sampleRate;
        double v = phase_ < width ? 1.0 : -1.0;
        v += polyBlep(phase_, inc);
        double shifted = phase_ - width;
        if (shifted < 0.0) shifted += 1.0;
        v -= polyBlep(shifted, inc);
        advance(inc);
        return float(v);
    }
    float triangle(double hz, double sampleRate) {
        double p = phase_;
        advance(hz / sampleRate);
        return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    }
    double phase() const { return phase_; }

private:
    void advance(double inc) { // inc is below one cycle per sample
        phase_ += inc;
        if (phase_ >= 1.0) phase_ -= 1.0;
    }
    double phase_;
};

// Smooth periodic wobble: a few sines with whole cycles per loop, so a looping sound that
// uses it has no seam. Output roughly in [-1, 1].
class LoopLfo {
public:
    LoopLfo(Rng& rng, double loopSeconds, int lowestCycles, int highestCycles);
    double at(double seconds) const;

private:
    struct Part {
        double hz, phase, amp;
    };
    std::vector<Part> parts_;
};

inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Whole-buffer helpers.
float peakOf(const std::vector<float>& s);
double rmsOf(const std::vector<float>& s);
// Scales so the highest peak sits at peakDb (for example -1 dBFS).
void normalise(std::vector<float>& s, double peakDb);
// Linear fade over the first and last seconds of a one-shot sound.
void fadeEdges(Audio& a, double inSeconds, double outSeconds);
// Removes DC in a looping mono buffer without disturbing its seam.
void removeDcLooped(std::vector<float>& s, int sampleRate);
// Runs a filter over a looping buffer twice and keeps the second pass, so the filter's
// memory at the start equals its memory at the end and the loop stays seamless.
template <class Filter>
void filterLooped(std::vector<float>& s, Filter&& f) {
    for (float x : s)
        f(x);
    for (float& x : s)
        x = f(x);
}

} // namespace soundgen
