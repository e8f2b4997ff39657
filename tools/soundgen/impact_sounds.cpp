// Collision sounds and the UI click, built by modal synthesis: an impact excites a set of
// decaying resonances (the panel's modes), over a low thump of the body and a burst of
// noise, with crackles of bending metal for the heavier hits.
#include "sounds.h"

#include <algorithm>

namespace soundgen {

namespace {

constexpr int kRate = 22050;

// One resonance of a struck panel.
struct Mode {
    double hz;    // frequency
    double decay; // seconds to fall to 1/e
    double amp;
};

struct Strike {
    double at;     // seconds
    double weight; // relative force
};

class ImpactBuilder {
public:
    ImpactBuilder(double seconds, uint64_t seed)
        : out_(size_t(seconds * kRate), 0.0f), rng_(seed) {}

    Rng& rng() { return rng_; }

    // Low body thump: a sine falling from startHz to endHz.
    void thump(double at, double startHz, double endHz, double decay, double amp) {
        double phase = 0;
        forEach(at, decay * 7, [&](double t) {
            double hz = endHz + (startHz - endHz) * std::exp(-t / 0.03);
            phase += hz / kRate;
            double attack = std::min(1.0, t / 0.001);
            return amp * attack * std::exp(-t / decay) * std::sin(kTwoPi * phase);
        });
    }

    // Filtered noise burst.
    void burst(double at, Biquad::Shape shape, double hz, double decay, double amp) {
        Biquad f;
        f.set(shape, hz, 0.7, kRate);
        forEach(at, decay * 7, [&](double t) {
            double attack = std::min(1.0, t / 0.0005);
            return amp * attack * std::exp(-t / decay) * f.process(rng_.noise());
        });
    }

    // Rings every mode; metal that is still bending drops slightly in pitch.
    void ring(double at, const std::vector<Mode>& modes, double weight, double glide) {
        for (const Mode& m : modes) {
            double phase = 0;
            double amp = m.amp * weight * rng_.range(0.6, 1.0);
            forEach(at, m.decay * 7, [&](double t) {
                double hz = m.hz * (1.0 + glide * std::exp(-t / 0.05));
                double v = std::sin(kTwoPi * phase);
                phase += hz / kRate;
                double attack = std::min(1.0, t / 0.0003); // a hit, but not a click
                return amp * attack * std::exp(-t / m.decay) * v;
            });
        }
    }

    // Crackles of tearing and bending metal, thinning out over the given time.
    void crackle(double at, double seconds, int count, double amp) {
        Biquad hp;
        hp.set(Biquad::Shape::Highpass, 1500.0, 0.7, kRate);
        std::vector<float> tmp(out_.size(), 0.0f);
        for (int k = 0; k < count; ++k) {
            double u = rng_.uniform();
            double start = at + seconds * u * u; // denser at the start
            double len = rng_.range(0.002, 0.009);
            double a = amp * rng_.range(0.2, 1.0) * (1.0 - 0.7 * u);
            size_t s0 = size_t(start * kRate);
            for (size_t i = 0; i < size_t(len * kRate) && s0 + i < tmp.size(); ++i) {
                double t = double(i) / kRate;
                tmp[s0 + i] += float(a * rng_.noise() * std::exp(-t / (len * 0.3)));
            }
        }
        for (size_t i = 0; i < tmp.size(); ++i)
            out_[i] += hp.process(tmp[i]);
    }

    Audio finish(double drive, double lowpassHz, double peakDb) {
        Biquad lp;
        lp.set(Biquad::Shape::Lowpass, lowpassHz, 0.707, kRate);
        float scale = 1.0f / std::max(1e-6f, peakOf(out_));
        for (float& x : out_)
            x = lp.process(float(std::tanh(drive * x * scale)));
        Audio a;
        a.sampleRate = kRate;
        a.samples = std::move(out_);
        normalise(a.samples, peakDb);
        fadeEdges(a, 0.0, std::min(0.12, 0.3 * a.seconds()));
        return a;
    }

private:
    template <class F>
    void forEach(double at, double seconds, F f) {
        size_t s0 = size_t(at * kRate);
        size_t count = size_t(seconds * kRate);
        for (size_t i = 0; i < count && s0 + i < out_.size(); ++i)
            out_[s0 + i] += float(f(double(i) / kRate));
    }

    std::vector<float> out_;
    Rng rng_;
};

std::vector<Mode> randomModes(Rng& rng, int count, double loHz, double hiHz, double minDecay,
                              double maxDecay) {
    std::vector<Mode> modes;
    for (int i = 0; i < count; ++i) {
        double hz = loHz * std::pow(hiHz / loHz, rng.uniform());
        // Higher modes die faster and start quieter, as in a real plate.
        double decay = rng.range(minDecay, maxDecay) * std::sqrt(loHz / hz);
        modes.push_back({hz, decay, rng.range(0.4, 1.0) * std::sqrt(loHz / hz)});
    }
    return modes;
}

Audio heavyCrunch() {
    ImpactBuilder b(0.95, 0xC4A5A001);
    b.thump(0.0, 78, 36, 0.12, 1.0);
    b.burst(0.0, Biquad::Shape::Lowpass, 2400, 0.05, 0.8);
    std::vector<Mode> modes = randomModes(b.rng(), 14, 260, 3200, 0.12, 0.35);
    b.ring(0.0, modes, 0.5, 0.03);
    b.ring(0.045, modes, 0.3, 0.02); // the panel folds a moment later
    b.crackle(0.005, 0.4, 40, 0.6);
    return b.finish(2.2, 6000, -1.0);
}

Audio bodyThump() {
    ImpactBuilder b(0.55, 0xC4A5A002);
    b.thump(0.0, 96, 44, 0.085, 1.0);
    b.thump(0.009, 62, 34, 0.1, 0.5);
    b.burst(0.0, Biquad::Shape::Lowpass, 900, 0.03, 0.6);
    const std::vector<Mode> panel = {
        {132, 0.13, 0.35}, {207, 0.11, 0.3}, {318, 0.09, 0.22}, {452, 0.07, 0.15}, {627, 0.05, 0.1},
    };
    b.ring(0.0, panel, 1.0, 0.015);
    return b.finish(1.5, 2200, -1.0);
}

Audio clangRattle() {
    ImpactBuilder b(1.15, 0xC4A5A003);
    std::vector<Mode> modes = randomModes(b.rng(), 10, 620, 5200, 0.3, 0.7);
    const std::vector<Strike> strikes = {{0.0, 1.0}, {0.095, 0.55}, {0.17, 0.35}, {0.235, 0.2}};
    for (const Strike& s : strikes) {
        b.thump(s.at, 115, 55, 0.05, 0.55 * s.weight);
        b.burst(s.at, Biquad::Shape::Highpass, 1500, 0.012, 0.45 * s.weight);
        b.ring(s.at, modes, 0.3 * s.weight, 0.0);
    }
    b.crackle(0.0, 0.3, 12, 0.2);
    return b.finish(1.3, 8000, -1.0);
}

} // namespace

Audio makeCrash(int variant) {
    switch (variant) {
    case 1:
        return heavyCrunch();
    case 2:
        return bodyThump();
    default:
        return clangRattle();
    }
}

Audio makeUiClick() {
    ImpactBuilder b(0.08, 0xC11C);
    // A soft wooden "tock": two short partials and a tiny transient.
    b.ring(0.0, {{1650, 0.012, 1.0}, {3300, 0.006, 0.25}, {820, 0.009, 0.5}}, 1.0, 0.03);
    b.burst(0.0, Biquad::Shape::Highpass, 3000, 0.0008, 0.3);
    return b.finish(1.0, 9000, -6.0);
}

} // namespace soundgen
