// Looping ambience: tyre squeal and wind. All modulation uses LoopLfo (whole cycles per
// loop) and all filtering runs twice round the loop, so both files loop without a seam.
#include "sounds.h"

#include <algorithm>

namespace soundgen {

namespace {

constexpr int kRate = 22050;

// Rounds a frequency so that it completes a whole number of cycles in the loop.
double loopHz(double hz, double loopSeconds) {
    return std::round(hz * loopSeconds) / loopSeconds;
}

} // namespace

Audio makeSkidLoop() {
    const double seconds = 1.5;
    const int n = int(seconds * kRate);
    Rng rng(0x5C1D);
    // Phase wander (in cycles) makes the squeal warble like rubber slipping and gripping.
    LoopLfo slow(rng, seconds, 2, 7);
    LoopLfo fast(rng, seconds, 18, 30);
    LoopLfo grip(rng, seconds, 3, 9);
    LoopLfo hissLevel(rng, seconds, 4, 12);
    const double baseHz = loopHz(1080.0, seconds);

    std::vector<float> hiss(static_cast<size_t>(n));
    for (float& x : hiss)
        x = rng.noise();
    Biquad hb, hl;
    hb.set(Biquad::Shape::Bandpass, 2300.0, 0.6, kRate);
    hl.set(Biquad::Shape::Lowpass, 5000.0, 0.707, kRate);
    filterLooped(hiss, [&](float x) { return hl.process(hb.process(x)); });
    normalise(hiss, 0.0);

    Audio a;
    a.sampleRate = kRate;
    a.samples.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double cycles = baseHz * t + 3.0 * slow.at(t) + 0.25 * fast.at(t);
        double tone = std::sin(kTwoPi * cycles) + 0.35 * std::sin(kTwoPi * 2 * cycles) +
                      0.12 * std::sin(kTwoPi * 3 * cycles + 0.7);
        double level = std::clamp(0.65 + 0.7 * grip.at(t), 0.15, 1.0);
        double h = 0.75 + 0.25 * hissLevel.at(t);
        a.samples[size_t(i)] = float(0.55 * level * tone + 0.45 * h * hiss[size_t(i)]);
    }
    removeDcLooped(a.samples, kRate);
    normalise(a.samples, -3.0);
    return a;
}

Audio makeWindLoop() {
    const double seconds = 6.0;
    const int n = int(seconds * kRate);
    Rng rng(0x3140D);
    LoopLfo gust(rng, seconds, 1, 4);
    LoopLfo tone(rng, seconds, 1, 5);
    LoopLfo whistle(rng, seconds, 2, 6);

    std::vector<float> white(static_cast<size_t>(n));
    for (float& x : white)
        x = rng.noise();

    // Two passes round the loop with swept filters; keep the second.
    Svf body, high;
    std::vector<float> out(static_cast<size_t>(n));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            double t = double(i) / kRate;
            if (i % 16 == 0) {
                body.set(480.0 * std::pow(1.8, tone.at(t)), 1.2, kRate);
                high.set(1900.0 * std::pow(1.25, whistle.at(t)), 7.0, kRate);
            }
            float w = white[size_t(i)];
            body.lowpass(w);
            high.lowpass(w);
            double g = std::clamp(0.55 + 0.6 * gust.at(t), 0.12, 1.0);
            out[size_t(i)] = float(g * (body.band() + 0.18 * g * high.band()));
        }
    }
    // A soft low roar under the gusts.
    std::vector<float> roar = white;
    OnePole r1, r2;
    r1.setCutoff(140.0, kRate);
    r2.setCutoff(140.0, kRate);
    filterLooped(roar, [&](float x) { return r2.lowpass(r1.lowpass(x)); });
    normalise(roar, 0.0);
    normalise(out, 0.0);

    Audio a;
    a.sampleRate = kRate;
    a.samples.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        a.samples[size_t(i)] = out[size_t(i)] + 0.35f * roar[size_t(i)];
    removeDcLooped(a.samples, kRate);
    normalise(a.samples, -3.0);
    return a;
}

} // namespace soundgen
