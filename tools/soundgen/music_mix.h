// The music mix: a stereo loop the length of the whole track, with reverb and echo sends.
// Anything written past the end wraps round to the start, and the effects run twice round
// the loop, so note tails and echoes at the end flow into the beginning: the track loops
// without a seam.
#pragma once

#include "dsp.h"

namespace soundgen::music {

// One note to play: times in seconds, pitch as a MIDI note number.
struct Note {
    double start;
    double length;
    double pitch;
    float velocity; // 0..1
};

// Where a voice goes: dry gains per side and the effect sends.
struct Route {
    float left = 0.7f, right = 0.7f;
    float reverb = 0.0f, delay = 0.0f;

    // pan -1 (left) .. 1 (right), equal power.
    static Route make(double gain, double pan, double reverb = 0.0, double delay = 0.0);
    Route scaled(double g) const;
};

// Reverb and echo settings for a track.
struct Effects {
    double roomSize = 0.8;     // 0..1, longer tail when larger
    double damping = 0.4;      // 0..1, darker tail when larger
    double reverbLevel = 0.3;  // wet gain
    double delaySeconds = 0.3; // one echo
    double delayFeedback = 0.35;
    double delayLevel = 0.4; // wet gain
};

class Mix {
public:
    Mix(int sampleRate, double seconds);

    int rate() const { return rate_; }
    long frames() const { return long(left_.size()); }
    long frameAt(double seconds) const { return long(std::lround(seconds * rate_)); }

    void add(long frame, float v, const Route& r) {
        size_t i = wrap(frame);
        left_[i] += v * r.left;
        right_[i] += v * r.right;
        reverb_[i] += v * r.reverb;
        delay_[i] += v * r.delay;
    }
    // A voice with its own stereo image; the sends take the mid signal.
    void addStereo(long frame, float l, float r, const Route& route) {
        size_t i = wrap(frame);
        left_[i] += l * route.left;
        right_[i] += r * route.right;
        float mid = 0.5f * (l + r);
        reverb_[i] += mid * route.reverb;
        delay_[i] += mid * route.delay;
    }

    // Runs the effects and adds them to the dry mix, at the level the voices were written.
    Audio render(const Effects& fx);
    // render(), brought to `loudnessDb` RMS (dBFS) unless that would push a peak above -1 dBFS.
    Audio finish(const Effects& fx, double loudnessDb);

private:
    size_t wrap(long frame) const {
        const long n = frames();
        while (frame >= n)
            frame -= n;
        while (frame < 0)
            frame += n;
        return size_t(frame);
    }

    int rate_;
    std::vector<float> left_, right_, reverb_, delay_;
};

} // namespace soundgen::music
