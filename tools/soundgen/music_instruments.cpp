/*
 * Renders drum hits and notes sample by sample into a shared mix. Each call turns its start time
 * into a frame, builds its sound state as locals, and loops over a frame count: drums use a fixed
 * length, pitched instruments run until their envelope's tail ends. Nothing carries over between
 * calls except the mix and the caller's random source, so the order of calls that take an Rng
 * affects their noise and phases. Envelopes, filters and oscillators advance when called, so each
 * must be stepped exactly once per sample.
 */
#include "music_instruments.h"

#include <algorithm>

namespace soundgen::music {

namespace {

// Attack-decay-sustain-release envelope stepped once per sample; the gate closes after
// `gate` seconds and the release is exponential; the tail ends 43 dB down.
class Envelope {
public:
    // Times are in seconds, and decay and release are time constants. An attack of zero reaches
    // full level on the first sample; the floor of 1e-4 keeps the other two from dividing by zero.
    // Five release constants follow the gate, and exp(-5) is about 0.0067, the 43 dB named above.
    Envelope(int rate, double attack, double decay, double sustain, double release, double gate)
        : attackStep_(attack > 0 ? float(1.0 / (attack * rate)) : 1.0f),
          decayMul_(float(std::exp(-1.0 / (std::max(decay, 1e-4) * rate)))),
          releaseMul_(float(std::exp(-1.0 / (std::max(release, 1e-4) * rate)))),
          sustain_(float(sustain)), gateFrames_(long(gate * rate)),
          totalFrames_(gateFrames_ + long(release * 5.0 * rate)) {}

    long frames() const { return totalFrames_; }

    // The gate is tested first, so a note shorter than its attack releases from the level it has
    // reached, without a jump. The decay shrinks the distance to the sustain level, which it
    // approaches but need not reach before the gate closes.
    float next() {
        if (frame_++ >= gateFrames_) {
            value_ *= releaseMul_;
        } else if (attacking_) {
            value_ += attackStep_;
            if (value_ >= 1.0f) value_ = 1.0f, attacking_ = false;
        } else {
            value_ = sustain_ + (value_ - sustain_) * decayMul_;
        }
        return value_;
    }

private:
    float attackStep_, decayMul_, releaseMul_, sustain_;
    long gateFrames_, totalFrames_;
    long frame_ = 0;
    float value_ = 0.0f;
    bool attacking_ = true;
};

// Exponential decay stepped per sample.
class Decay {
public:
    // The level falls to 1/e, about 37%, after the given time, which must be above zero. The value
    // is read before it is multiplied, so the first sample is exactly 1.
    Decay(int rate, double seconds) : mul_(float(std::exp(-1.0 / (seconds * rate)))) {}
    float next() {
        float v = value_;
        value_ *= mul_;
        return v;
    }

private:
    float mul_;
    float value_ = 1.0f;
};

// Short linear fade-in in samples, to keep noise onsets click-free yet sharp.
float onset(long i, long frames) {
    // Sample 0 is silent; with 16 frames, sample 8 gets half level and sample 16 is the first at
    // full level.
    return i < frames ? float(i) / float(frames) : 1.0f;
}

} // namespace

void kick(Mix& mix, double at, float velocity, const Route& route) {
    const int rate = mix.rate();
    const long start = mix.frameAt(at);
    const long frames = long(0.45 * rate);
    Decay pitch(rate, 0.035), amp(rate, 0.17), click(rate, 0.004);
    double phase = 0;
    for (long i = 0; i < frames; ++i) {
        // The pitch starts at 156 Hz and sinks towards 46 Hz, passing about 86 Hz after 35 ms. The
        // phase is summed step by step because computing it as hz times t would be wrong while hz
        // is changing.
        double hz = 46.0 + 110.0 * pitch.next();
        phase += hz / rate;
        float body = float(std::tanh(1.8 * std::sin(kTwoPi * phase)));
        // The click runs at seven times the body's phase, so it follows the same sweep, and it
        // fades within a few milliseconds.
        float v = body * amp.next() + 0.25f * click.next() * float(std::sin(kTwoPi * phase * 7));
        mix.add(start + i, velocity * v * onset(i, 16), route);
    }
}

void snare(Mix& mix, double at, float velocity, const Route& route, Rng& rng) {
    const int rate = mix.rate();
    const long start = mix.frameAt(at);
    const long frames = long(0.35 * rate);
    Decay toneAmp(rate, 0.06), noiseAmp(rate, 0.11);
    Biquad hp, peak;
    // Noise below 900 Hz is cut to leave room for the two sines, which also die sooner than the
    // noise.
    hp.set(Biquad::Shape::Highpass, 900.0, 0.7, rate);
    peak.set(Biquad::Shape::Peak, 3500.0, 1.0, rate, 4.0);
    Oscillator o1, o2;
    for (long i = 0; i < frames; ++i) {
        float tone = 0.6f * o1.sine(185.0, rate) + 0.35f * o2.sine(330.0, rate);
        float n = peak.process(hp.process(rng.noise()));
        float v = 0.55f * tone * toneAmp.next() + 0.8f * n * noiseAmp.next();
        mix.add(start + i, velocity * v * onset(i, 8), route);
    }
}

void clap(Mix& mix, double at, float velocity, const Route& route, Rng& rng) {
    const int rate = mix.rate();
    const long start = mix.frameAt(at);
    const long frames = long(0.3 * rate);
    Biquad bp;
    bp.set(Biquad::Shape::Bandpass, 1300.0, 0.9, rate);
    Decay tail(rate, 0.09);
    const long flam = long(0.009 * rate); // hands hit a few milliseconds apart
    for (long i = 0; i < frames; ++i) {
        float env;
        // Three bursts of 9 ms: j restarts at each one, and the level drops to about 3% before the
        // next. The tail is stepped only afterwards, so it begins at full level at 27 ms.
        if (i < 3 * flam) {
            long j = i % flam;
            env = std::exp(-float(j) / (0.0025f * rate));
        } else {
            env = tail.next();
        }
        mix.add(start + i, velocity * 1.6f * env * bp.process(rng.noise()), route);
    }
}

void hiHat(Mix& mix, double at, float velocity, bool open, const Route& route, Rng& rng) {
    const int rate = mix.rate();
    const long start = mix.frameAt(at);
    const double decay = open ? 0.16 : 0.03;
    // Six time constants bring the level down to about 0.25%, so the cut is not heard: 0.18 s
    // closed, 0.96 s open.
    const long frames = long(decay * 6 * rate);
    Biquad hp, lp;
    hp.set(Biquad::Shape::Highpass, 6500.0, 0.8, rate);
    lp.set(Biquad::Shape::Lowpass, 10000.0, 0.7, rate);
    Decay amp(rate, decay);
    for (long i = 0; i < frames; ++i) {
        float v = lp.process(hp.process(rng.noise())) * amp.next();
        mix.add(start + i, velocity * v * onset(i, 4), route);
    }
}

void cymbal(Mix& mix, double at, float velocity, const Route& route, Rng& rng) {
    const int rate = mix.rate();
    const long start = mix.frameAt(at);
    const long frames = long(2.2 * rate);
    // Metallic partials at the ratios of a classic drum machine's cymbal, over noise.
    const double partials[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    Oscillator osc[6];
    Biquad hp, hp2;
    hp.set(Biquad::Shape::Highpass, 5000.0, 0.7, rate);
    hp2.set(Biquad::Shape::Highpass, 3500.0, 0.7, rate);
    Decay amp(rate, 0.55);
    for (long i = 0; i < frames; ++i) {
        float metal = 0;
        // The factor puts the fundamentals between about 554 and 2160 Hz, below both highpass
        // filters, so mostly the upper harmonics of the squares get through.
        for (int k = 0; k < 6; ++k)
            metal += osc[k].square(partials[k] * 2.7, rate);
        float v = hp.process(0.08f * metal + rng.noise());
        v = hp2.process(v) * amp.next();
        mix.add(start + i, velocity * 0.6f * v * onset(i, 6), route);
    }
}

void shaker(Mix& mix, double at, float velocity, const Route& route, Rng& rng) {
    const int rate = mix.rate();
    const long start = mix.frameAt(at);
    const long frames = long(0.12 * rate);
    Biquad bp;
    bp.set(Biquad::Shape::Bandpass, 6500.0, 1.2, rate);
    // With zero sustain the sound swells for 12 ms and then dies away. The attack is soft enough
    // to do without onset().
    Envelope env(rate, 0.012, 0.03, 0.0, 0.02, 0.06);
    for (long i = 0; i < frames; ++i)
        mix.add(start + i, velocity * 1.5f * env.next() * bp.process(rng.noise()), route);
}

void bass(Mix& mix, const Note& note, const Route& route, const BassTone& tone) {
    const int rate = mix.rate();
    const long start = mix.frameAt(note.start);
    const double hz = midiToHz(note.pitch);
    Envelope env(rate, 0.004, 0.25, 0.75, tone.release, note.length);
    Decay filterEnv(rate, tone.envDecay);
    Svf filter;
    Oscillator saw, sub;
    const long frames = env.frames();
    const double drive = tone.drive;
    for (long i = 0; i < frames; ++i) {
        float fe = filterEnv.next();
        // Recomputing the filter on every eighth sample saves work, and i = 0 sets it before first
        // use. Harder notes open it further: with the default tone and velocity 0.8 the cutoff
        // starts at 250 + 1200 * 0.8 = 1210 Hz.
        if (i % 8 == 0)
            filter.set(tone.cutoff + tone.envCutoff * fe * note.velocity, tone.resonance, rate);
        // The sine skips the filter, so the low end stays steady while the cutoff moves.
        float x = filter.lowpass(saw.saw(hz, rate)) + tone.sub * sub.sine(hz, rate);
        // Dividing by drive keeps quiet signals at their level, while peaks are held under 1 /
        // drive, about 0.67 for 1.5. A drive of zero would divide by zero.
        float v = float(std::tanh(drive * x) / drive);
        mix.add(start + i, note.velocity * env.next() * v, route);
    }
}

void pad(Mix& mix, const Note& chord, const std::vector<int>& pitches, const Route& route,
         const PadTone& tone, Rng& rng) {
    const int rate = mix.rate();
    const long start = mix.frameAt(chord.start);
    // Three saws per note, spread left, centre and right, each detuned a little.
    struct Voice {
        Oscillator osc;
        double hz;
        float left, right;
    };
    std::vector<Voice> voices;
    std::vector<std::pair<Oscillator, double>> warm; // one triangle per note
    for (int p : pitches) {
        const double hz = midiToHz(p);
        const double cents[3] = {-tone.detune, 0.0, tone.detune};
        // The two gains of a voice add up to 1: a pan of -0.8 gives 0.9 left and 0.1 right.
        const float pans[3] = {-0.8f, 0.0f, 0.8f};
        // Random starting phases keep the saws from lining up at the onset. A detune of 9 cents
        // multiplies the frequency by about 1.0052.
        for (int k = 0; k < 3; ++k)
            voices.push_back({Oscillator(rng.uniform()), hz * std::pow(2.0, cents[k] / 1200.0),
                              (1.0f - pans[k]) * 0.5f, (1.0f + pans[k]) * 0.5f});
        warm.push_back({Oscillator(rng.uniform()), hz});
    }
    Svf filterL, filterR;
    Envelope env(rate, tone.attack, 1.5, 0.8, tone.release, chord.length);
    const long frames = env.frames();
    // A slow wave moves the cutoff by a quarter either way, 900 to 1500 Hz for 1200, over roughly
    // 3 to 7 seconds. Drawing its speed and phase per chord keeps chords from moving in step.
    const double lfoHz = rng.range(0.15, 0.3);
    const double lfoPhase = rng.uniform();
    for (long i = 0; i < frames; ++i) {
        // Both sides share one cutoff but need their own filter, since each filter remembers its
        // past input.
        if (i % 16 == 0) {
            double t = double(i) / rate;
            double c = tone.cutoff * (1.0 + 0.25 * std::sin(kTwoPi * (lfoHz * t + lfoPhase)));
            filterL.set(c, 0.8, rate);
            filterR.set(c, 0.8, rate);
        }
        float l = 0, r = 0, w = 0;
        for (Voice& v : voices) {
            float s = v.osc.saw(v.hz, rate);
            l += s * v.left;
            r += s * v.right;
        }
        for (auto& [osc, hz] : warm)
            w += osc.triangle(hz, rate);
        w *= tone.warmth;
        // Stepped once for both sides; a call per side would run the envelope at double speed. The
        // triangles in w are added after the filters, equally left and right.
        float e = chord.velocity * env.next() * 0.5f;
        mix.addStereo(start + i, e * (filterL.lowpass(l) + w), e * (filterR.lowpass(r) + w), route);
    }
}

void pluck(Mix& mix, const Note& note, const Route& route, double brightness, Rng& rng) {
    const int rate = mix.rate();
    const long start = mix.frameAt(note.start);
    // The loop length in samples sets the pitch. At a rate of 44100, A4 gives 100.23 - 0.5 =
    // 99.73, and the line gets 99 + 4 = 103 cells, enough that the read point stays behind the
    // write point.
    const double period = rate / midiToHz(note.pitch) - 0.5; // the averaging adds half a sample
    const size_t size = size_t(period) + 4;
    std::vector<float> line(size, 0.0f);
    // Excite with softened noise: darker noise gives a rounder pluck.
    OnePole soften;
    soften.setCutoff(600.0 + 7000.0 * brightness, rate);
    for (size_t i = 0; i < size; ++i)
        line[i] = soften.lowpass(rng.noise());
    // Sustain is 1, so this envelope stays flat until the gate closes and then damps the string.
    // The fading before that comes from the loop itself.
    Envelope env(rate, 0.0, 10.0, 1.0, 0.08, note.length);
    const long frames = std::min(env.frames(), long((note.length + 0.5) * rate));
    const float loss = 0.996f;
    size_t write = 0;
    float prev = 0;
    for (long i = 0; i < frames; ++i) {
        // Adding size first keeps the position from going negative. With 103 cells and a period of
        // 99.73, write = 0 reads at 3.27, a blend of cells 3 and 4; rounding to whole cells would
        // put high notes out of tune.
        double readPos = double(write) + double(size) - period;
        size_t r0 = size_t(readPos) % size;
        size_t r1 = (r0 + 1) % size;
        float frac = float(readPos - std::floor(readPos));
        float y = line[r0] * (1 - frac) + line[r1] * frac;
        // Averaging two neighbouring reads dulls the high partials a little more on each pass, and
        // loss makes the low ones fade too.
        float out = 0.5f * (y + prev) * loss;
        prev = y;
        line[write] = out;
        write = (write + 1) % size;
        mix.add(start + i, note.velocity * env.next() * out * onset(i, 8), route);
    }
}

void electricPiano(Mix& mix, const Note& note, const Route& route) {
    const int rate = mix.rate();
    const long start = mix.frameAt(note.start);
    const double hz = midiToHz(note.pitch);
    // Zero sustain makes a held key die away by itself.
    Envelope env(rate, 0.002, 1.4, 0.0, 0.35, note.length);
    Decay index(rate, 0.35);
    Oscillator mod, car;
    const long frames = env.frames();
    for (long i = 0; i < frames; ++i) {
        // The modulator shares the note's frequency, so the partials stay harmonic. Its depth
        // falls from 1.85 at full velocity towards 0.25, which makes the attack bright and harder
        // notes brighter.
        float m = mod.sine(hz, rate) * (0.25f + 1.6f * index.next() * note.velocity);
        float c = float(std::sin(kTwoPi * car.phase() + m));
        car.sine(hz, rate); // advances the carrier phase
        mix.add(start + i, note.velocity * env.next() * c, route);
    }
}

void bell(Mix& mix, const Note& note, const Route& route) {
    const int rate = mix.rate();
    const long start = mix.frameAt(note.start);
    const double hz = midiToHz(note.pitch);
    // The gate stays open 1.5 s beyond the written length, so the bell rings over the notes that
    // follow.
    Envelope env(rate, 0.004, 2.2, 0.0, 0.8, note.length + 1.5);
    Decay index(rate, 0.5);
    Oscillator mod, car, body;
    const long frames = env.frames();
    for (long i = 0; i < frames; ++i) {
        // The ratio of 3.5 is not whole, which gives the clangorous partials of a bell. The plain
        // sine mixed in below keeps the pitch clear.
        float m = mod.sine(hz * 3.5, rate) * 1.3f * index.next();
        float c = float(std::sin(kTwoPi * car.phase() + m));
        car.sine(hz, rate);
        float v = 0.6f * c + 0.4f * body.sine(hz, rate);
        mix.add(start + i, note.velocity * env.next() * v, route);
    }
}

void lead(Mix& mix, const Note& note, const Route& route, const LeadTone& tone) {
    const int rate = mix.rate();
    const long start = mix.frameAt(note.start);
    const double hz = midiToHz(note.pitch);
    Envelope env(rate, tone.attack, 0.35, 0.75, tone.release, note.length);
    Decay filterEnv(rate, 0.2);
    Svf filter;
    // The second saw starts at another phase, so the pair does not begin as one doubled wave.
    Oscillator saw1, saw2(0.37), pulse, vib;
    const long frames = env.frames();
    for (long i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        // Vibrato fades in after the note has settled.
        double depth = tone.vibrato * std::clamp((t - 0.22) / 0.3, 0.0, 1.0);
        // Depth is zero up to 0.22 s, half at 0.37 s and full from 0.52 s. At 0.18 semitones the
        // frequency swings by about 1% each way.
        double f = hz * (1.0 + 0.0578 * depth * vib.sine(5.3, rate)); // ln 2 / 12 per semitone
        float fe = filterEnv.next();
        if (i % 8 == 0) filter.set(tone.cutoff + tone.envCutoff * fe, 0.9, rate);
        float x = tone.saw * 0.5f * (saw1.saw(f, rate) + saw2.saw(f * 1.004, rate)) +
                  tone.pulse * pulse.square(f, rate, 0.35);
        mix.add(start + i, note.velocity * env.next() * filter.lowpass(x), route);
    }
}

void powerChord(Mix& mix, const Note& root, const Route& route, bool muted, Rng& rng) {
    const int rate = mix.rate();
    const long start = mix.frameAt(root.start);
    const double intervals[3] = {0.0, 7.0, 12.0};
    Envelope env(rate, 0.003, muted ? 0.09 : 0.8, muted ? 0.0 : 0.6, muted ? 0.03 : 0.12,
                 root.length);
    const long frames = env.frames();
    // Two takes, one per side, each slightly out of tune with the other.
    struct Take {
        Oscillator osc[3];
        Biquad pre, cab, body;
        double hz[3];
    };
    Take takes[2];
    for (int s = 0; s < 2; ++s) {
        for (Oscillator& o : takes[s].osc)
            o = Oscillator(rng.uniform());
        takes[s].pre.set(Biquad::Shape::Lowpass, 2200.0, 0.7, rate);
        takes[s].cab.set(Biquad::Shape::Lowpass, muted ? 1300.0 : 3200.0, 0.8, rate);
        takes[s].body.set(Biquad::Shape::Peak, 180.0, 1.0, rate, muted ? 4.0 : 1.5);
        // The takes end up 9 cents apart, which together with their random phases makes them sound
        // like two players.
        const double detune = s == 0 ? -0.04 : 0.05; // semitones
        for (int k = 0; k < 3; ++k)
            takes[s].hz[k] = midiToHz(root.pitch + intervals[k] + detune);
    }
    for (long i = 0; i < frames; ++i) {
        float e = env.next();
        float out[2];
        for (int s = 0; s < 2; ++s) {
            Take& tk = takes[s];
            float x = 0;
            for (int k = 0; k < 3; ++k)
                x += tk.osc[k].saw(tk.hz[k], rate);
            // Order matters here: the lowpass tames the saws before distortion, the sum of all
            // three strings is driven as one so they growl together, and the later filters remove
            // the fizz that tanh adds.
            x = tk.pre.process(x);
            float driven = float(std::tanh(4.0 * x));
            out[s] = tk.body.process(tk.cab.process(driven)) * 0.5f;
        }
        // The envelope is applied after the distortion, so the note fades in level while its grit
        // stays the same.
        mix.addStereo(start + i, root.velocity * e * out[0], root.velocity * e * out[1], route);
    }
}

} // namespace soundgen::music
