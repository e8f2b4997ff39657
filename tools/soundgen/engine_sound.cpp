// The engine loop: a train of exhaust pressure pulses, one per cylinder firing, shaped by
// the resonances of an exhaust pipe, with combustion rasp, valve-train ticks and a low
// mechanical rumble. Everything is written into a circular buffer and filtered as a loop,
// so the seam is inaudible at any playback pitch.
#include "sounds.h"

#include <array>

namespace soundgen {

namespace {

constexpr int kRate = 22050;
// Four-cylinder four-stroke: two firings per crank turn, 50 Hz at 1500 rpm.
constexpr double kFiringHz = kEngineLoopRpm / 60.0 * 2.0;
constexpr int kFiringPeriod = int(kRate / kFiringHz); // 441 samples
constexpr int kFirings = 80;                          // 1.6 s loop
constexpr int kLength = kFiringPeriod * kFirings;

void addWrapped(std::vector<float>& buf, long index, float v) {
    long n = long(buf.size());
    buf[size_t(((index % n) + n) % n)] += v;
}

// Adds one pulse shaped shape(t seconds) starting at a fractional sample position.
template <class Shape>
void addEvent(std::vector<float>& buf, double start, double seconds, Shape shape) {
    long first = long(std::ceil(start));
    long count = long(seconds * kRate);
    for (long j = 0; j < count; ++j) {
        double t = (double(first + j) - start) / kRate;
        addWrapped(buf, first + j, float(shape(t)));
    }
}

} // namespace

Audio makeEngineLoop() {
    Rng rng(0x5EED0E46);
    std::vector<float> pulses(kLength, 0.0f); // exhaust pressure at the valve
    std::vector<float> rasp(kLength, 0.0f);   // combustion noise, before band-limiting
    std::vector<float> ticks(kLength, 0.0f);  // valve-train clatter

    // Cylinders never fire quite alike; the unevenness gives the lumpy idle character
    // (sub-harmonics at the crank and cam rates).
    const std::array<double, 4> cylinderLevel = {1.0, 0.74, 0.9, 0.68};
    const std::array<double, 4> cylinderTau = {0.0009, 0.0012, 0.001, 0.0013}; // s to peak
    for (int k = 0; k < kFirings; ++k) {
        double start = k * kFiringPeriod + rng.range(-1.5, 1.5);
        double amp = cylinderLevel[size_t(k % 4)] * rng.range(0.9, 1.1);
        const double tau = cylinderTau[size_t(k % 4)] * rng.range(0.95, 1.05);
        addEvent(pulses, start, 0.015,
                 [&](double t) { return amp * (t / tau) * std::exp(1.0 - t / tau); });
        double noiseAmp = amp * rng.range(0.7, 1.0);
        addEvent(rasp, start, 0.012,
                 [&](double t) { return noiseAmp * rng.noise() * std::exp(-t / 0.0035); });
        // Valve ticks sit between firings, quiet and irregular.
        double tickAt = start + kFiringPeriod * rng.range(0.45, 0.55);
        double tickAmp = rng.range(0.3, 1.0);
        addEvent(ticks, tickAt, 0.004,
                 [&](double t) { return tickAmp * rng.noise() * std::exp(-t / 0.0006); });
    }

    // Exhaust pipe: a warm low body plus a few resonant bands.
    struct Band {
        double hz, q, gain;
    };
    const std::array<Band, 5> bands = {{
        {85.0, 2.0, 0.9},
        {210.0, 3.0, 0.6},
        {470.0, 4.0, 0.35},
        {960.0, 3.0, 0.18},
        {1900.0, 2.5, 0.07},
    }};
    std::vector<float> exhaust(kLength, 0.0f);
    {
        OnePole body;
        body.setCutoff(180.0, kRate);
        std::vector<float> low = pulses;
        filterLooped(low, [&](float x) { return body.lowpass(x); });
        for (int i = 0; i < kLength; ++i)
            exhaust[size_t(i)] = 0.8f * low[size_t(i)];
    }
    for (const Band& b : bands) {
        Biquad f;
        f.set(Biquad::Shape::Bandpass, b.hz, b.q, kRate);
        std::vector<float> band = pulses;
        filterLooped(band, [&](float x) { return f.process(x); });
        for (int i = 0; i < kLength; ++i)
            exhaust[size_t(i)] += float(b.gain) * band[size_t(i)];
    }

    Biquad raspBand;
    raspBand.set(Biquad::Shape::Bandpass, 900.0, 0.8, kRate);
    filterLooped(rasp, [&](float x) { return raspBand.process(x); });
    Biquad tickBand;
    tickBand.set(Biquad::Shape::Bandpass, 2600.0, 1.5, kRate);
    filterLooped(ticks, [&](float x) { return tickBand.process(x); });

    // Mechanical rumble: low-passed noise, swelling a little with each crank turn.
    std::vector<float> rumble(kLength);
    for (float& x : rumble)
        x = rng.noise();
    OnePole r1, r2;
    r1.setCutoff(110.0, kRate);
    r2.setCutoff(110.0, kRate);
    filterLooped(rumble, [&](float x) { return r2.lowpass(r1.lowpass(x)); });

    Audio a;
    a.sampleRate = kRate;
    a.samples.resize(kLength);
    const double crankHz = kFiringHz / 2.0;
    float exPeak = peakOf(exhaust), raspPeak = peakOf(rasp), tickPeak = peakOf(ticks);
    float rumblePeak = peakOf(rumble);
    for (int i = 0; i < kLength; ++i) {
        double t = double(i) / kRate;
        double swell = 0.75 + 0.25 * std::sin(kTwoPi * crankHz * t);
        double x = 1.0 * exhaust[size_t(i)] / exPeak + 0.22 * rasp[size_t(i)] / raspPeak +
                   0.06 * ticks[size_t(i)] / tickPeak +
                   0.25 * swell * rumble[size_t(i)] / rumblePeak;
        // Gentle saturation thickens the harmonics the way a loud exhaust does.
        a.samples[size_t(i)] = float(std::tanh(1.6 * x));
    }
    // Keep content low enough that playing at 2.5x pitch stays below the Nyquist limit.
    Biquad top1, top2;
    top1.set(Biquad::Shape::Lowpass, 3800.0, 0.707, kRate);
    top2.set(Biquad::Shape::Lowpass, 3800.0, 0.707, kRate);
    filterLooped(a.samples, [&](float x) { return top2.process(top1.process(x)); });
    removeDcLooped(a.samples, kRate);
    normalise(a.samples, -3.0);
    return a;
}

} // namespace soundgen
