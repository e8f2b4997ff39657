/*
 * Mixes voices held in four equally long buffers, dry left and right plus reverb and delay sends,
 * into an interleaved stereo loop. Rendering runs the sends through the echo and then the reverb,
 * adds the result to the dry signal and filters out the lowest frequencies; finishing then sets
 * the level. Voices have to be added before rendering, which reads the buffers without changing
 * them.
 */
#include "music_mix.h"

#include <algorithm>
#include <array>

namespace soundgen::music {

namespace {

// Freeverb-style reverb: parallel damped combs into series all-passes, one set per side.
class Reverb {
public:
    // Line lengths are in samples at 44100 Hz and get scaled, so 1116 becomes 558 at 22050. The
    // right side's lines are 23 samples longer before scaling, which makes the two tails differ.
    Reverb(int rate, double roomSize, double damping) {
        const std::array<int, 8> combs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        const std::array<int, 4> passes = {556, 441, 341, 225};
        const double scale = rate / 44100.0;
        for (int side = 0; side < 2; ++side) {
            const int spread = side * 23;
            for (int c : combs)
                comb_[side].push_back(Line(size_t((c + spread) * scale)));
            for (int a : passes)
                pass_[side].push_back(Line(size_t((a + spread) * scale)));
        }
        // Room size 0..1 gives feedback 0.7..0.98; staying below 1 lets the combs die away.
        feedback_ = float(0.7 + 0.28 * roomSize);
        damp_ = float(damping);
    }

    void process(float in, float& outL, float& outR) {
        float x = in * 0.015f;
        outL = side(0, x);
        outR = side(1, x);
    }

private:
    struct Line {
        explicit Line(size_t n) : buf(std::max<size_t>(n, 1), 0.0f) {}
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0; // comb damping state
    };

    float side(int s, float x) {
        float out = 0;
        for (Line& c : comb_[s]) {
            float y = c.buf[c.pos];
            c.store = y * (1 - damp_) + c.store * damp_;
            c.buf[c.pos] = x + c.store * feedback_;
            c.pos = (c.pos + 1) % c.buf.size();
            out += y;
        }
        for (Line& a : pass_[s]) {
            float b = a.buf[a.pos];
            a.buf[a.pos] = out + b * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            out = b - out;
        }
        return out;
    }

    std::array<std::vector<Line>, 2> comb_, pass_;
    float feedback_, damp_;
};

// Ping-pong echo with a darkening feedback path.
class PingPong {
public:
    PingPong(int rate, double seconds, double feedback)
        : l_(size_t(seconds * rate), 0.0f), r_(size_t(seconds * rate), 0.0f),
          feedback_(float(feedback)) {
        tone_.setCutoff(2800.0, rate);
    }

    void process(float in, float& outL, float& outR) {
        outL = l_[pos_];
        outR = r_[pos_];
        // An impulse is heard on the left after one delay, on the right after two, and on the left
        // again after three, scaled by the feedback and filtered once more.
        l_[pos_] = tone_.lowpass(in + outR * feedback_);
        r_[pos_] = outL;
        pos_ = (pos_ + 1) % l_.size();
    }

private:
    std::vector<float> l_, r_;
    size_t pos_ = 0;
    float feedback_;
    OnePole tone_;
};

} // namespace

Route Route::make(double gain, double pan, double reverb, double delay) {
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    Route r;
    // The sqrt2 gives a centred voice the plain gain on both sides; hard left gives about 1.41
    // times the gain and nothing on the right.
    r.left = float(gain * std::cos(angle) * std::numbers::sqrt2);
    r.right = float(gain * std::sin(angle) * std::numbers::sqrt2);
    r.reverb = float(gain * reverb);
    r.delay = float(gain * delay);
    return r;
}

Route Route::scaled(double g) const {
    return {float(left * g), float(right * g), float(reverb * g), float(delay * g)};
}

Mix::Mix(int sampleRate, double seconds) : rate_(sampleRate) {
    size_t n = size_t(std::lround(seconds * sampleRate));
    left_.assign(n, 0.0f);
    right_.assign(n, 0.0f);
    reverb_.assign(n, 0.0f);
    delay_.assign(n, 0.0f);
}

Audio Mix::render(const Effects& fx) {
    const size_t n = left_.size();
    Reverb reverb(rate_, fx.roomSize, fx.damping);
    PingPong echo(rate_, fx.delaySeconds, fx.delayFeedback);
    // Echoes feed the reverb too, so they sit in the same room.
    std::vector<float> wetL(n), wetR(n);
    // The first pass leaves the delay lines holding the tail from the end of the loop; the second
    // overwrites the wet signal with one that starts from that tail.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            float el, er, rl, rr;
            echo.process(delay_[i], el, er);
            reverb.process(reverb_[i] + 0.3f * (el + er), rl, rr);
            wetL[i] = float(fx.delayLevel * el + fx.reverbLevel * rl);
            wetR[i] = float(fx.delayLevel * er + fx.reverbLevel * rr);
        }
    }
    Audio a;
    a.sampleRate = rate_;
    a.channels = 2;
    a.samples.resize(2 * n);
    OnePole dcL, dcR; // remove rumble below the music
    dcL.setCutoff(25.0, rate_);
    dcR.setCutoff(25.0, rate_);
    // The first pass settles the filters. Both read the unfiltered mix, so the second replaces
    // samples instead of filtering them twice.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            a.samples[2 * i] = dcL.highpass(left_[i] + wetL[i]);
            a.samples[2 * i + 1] = dcR.highpass(right_[i] + wetR[i]);
        }
    }
    return a;
}

Audio Mix::finish(const Effects& fx, double loudnessDb) {
    Audio a = render(fx);
    double rms = rmsOf(a.samples);
    float peak = peakOf(a.samples);
    // Silence is returned as it is, since the gain below divides by the level.
    if (rms <= 0.0) return a;
    // The smaller gain wins: with an RMS of 0.05 and a peak of 0.5, -18 dB asks for about 2.5 but
    // the peak limit allows about 1.8.
    float gain = float(std::min(dbToGain(loudnessDb) / rms, dbToGain(-1.0) / peak));
    for (float& x : a.samples)
        x *= gain;
    return a;
}

} // namespace soundgen::music
