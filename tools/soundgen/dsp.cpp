/*
 * Computes filter coefficients, builds the periodic modulator and processes whole buffers. The set
 * functions do the costly trigonometry once, leaving the per-sample methods in the header with
 * plain arithmetic. They leave the filter memory alone, so a cutoff can change in mid-stream.
 */
#include "dsp.h"

#include <algorithm>

namespace soundgen {

void Biquad::set(Shape shape, double hz, double q, double sampleRate, double gainDb) {
    // The cap keeps the frequency below half the sample rate: at 22050 Hz it is 9922.5 Hz.
    double w = kTwoPi * std::min(hz, sampleRate * 0.45) / sampleRate;
    double cw = std::cos(w);
    double alpha = std::sin(w) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (shape) {
    case Shape::Lowpass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case Shape::Highpass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case Shape::Bandpass: // peak gain 1 at the centre
        b0 = alpha, b1 = 0, b2 = -alpha;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case Shape::Peak: {
        // The centre gain works out as a squared, hence 40 rather than 20: 20 dB gives a = 3.16
        // and a gain of 10.
        double a = std::pow(10.0, gainDb / 40.0);
        b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
        a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
        break;
    }
    }
    // Dividing by a0 here lets process() leave that term out.
    b0_ = float(b0 / a0), b1_ = float(b1 / a0), b2_ = float(b2 / a0);
    a1_ = float(a1 / a0), a2_ = float(a2 / a0);
}

void Svf::set(double hz, double q, double sampleRate) {
    // tan grows without bound towards half the sample rate, so the clamp keeps g finite.
    double g = std::tan(std::numbers::pi * std::clamp(hz, 10.0, sampleRate * 0.45) / sampleRate);
    double k = 1.0 / q;
    double a1 = 1.0 / (1.0 + g * (g + k));
    a1_ = float(a1);
    a2_ = float(g * a1);
    a3_ = float(g * g * a1);
}

// lowestCycles must be at least 1, since amplitudes are divided by c. Dividing by their total
// bounds at() to [-1, 1]. Reordering the random draws would change every sound built from the same
// seed.
LoopLfo::LoopLfo(Rng& rng, double loopSeconds, int lowestCycles, int highestCycles) {
    double total = 0;
    for (int c = lowestCycles; c <= highestCycles; ++c) {
        double amp = rng.range(0.3, 1.0) / c;
        parts_.push_back({c / loopSeconds, rng.uniform(), amp});
        total += amp;
    }
    for (Part& p : parts_)
        p.amp /= total;
}

double LoopLfo::at(double seconds) const {
    double v = 0;
    for (const Part& p : parts_)
        v += p.amp * std::sin(kTwoPi * (p.hz * seconds + p.phase));
    return v;
}

float peakOf(const std::vector<float>& s) {
    float p = 0;
    for (float x : s)
        p = std::max(p, std::abs(x));
    return p;
}

double rmsOf(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s)
        sum += double(x) * x;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

void normalise(std::vector<float>& s, double peakDb) {
    float p = peakOf(s);
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (p <= 0) return;
    float g = float(dbToGain(peakDb) / p);
    for (float& x : s)
        x *= g;
}

void fadeEdges(Audio& a, double inSeconds, double outSeconds) {
    size_t frames = a.samples.size() / size_t(a.channels);
    size_t in = std::min(frames, size_t(inSeconds * a.sampleRate));
    size_t out = std::min(frames, size_t(outSeconds * a.sampleRate));
    for (size_t i = 0; i < frames; ++i) {
        float g = 1.0f;
        if (i < in) g = float(i) / float(in);
        // The last frame reaches zero; with out = 4 the gains end 0.75, 0.5, 0.25, 0. Where both
        // fades overlap, the smaller gain wins.
        if (frames - 1 - i < out) g = std::min(g, float(frames - 1 - i) / float(out));
        for (int c = 0; c < a.channels; ++c)
            a.samples[i * size_t(a.channels) + size_t(c)] *= g;
    }
}

void removeDcLooped(std::vector<float>& s, int sampleRate) {
    OnePole dc;
    dc.setCutoff(15.0, sampleRate);
    filterLooped(s, [&](float x) { return dc.highpass(x); });
}

} // namespace soundgen
