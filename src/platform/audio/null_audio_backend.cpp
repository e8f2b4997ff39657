/*
 * Simulates playback with arithmetic alone: start() loads a voice, advance() moves its clock, and
 * finished() reads the flag set when that clock reaches the clip's end.
 */
#include "platform/audio/null_audio_backend.h"

#include <cmath>

namespace eng {

NullAudioBackend::NullAudioBackend(int voiceCount)
    : voices_(size_t(voiceCount > 0 ? voiceCount : 1)) {}

void NullAudioBackend::start(int voice, std::shared_ptr<const AudioClip> clip,
                             const VoiceParams& params) {
    Voice& v = voices_[voice];
    v.clip = std::move(clip);
    v.params = params;
    v.time = 0;
    v.paused = false;
    // A missing or empty clip is done at once, so advance() neither dereferences null nor takes
    // fmod by zero.
    v.done = !v.clip || v.clip->frames() == 0;
}

void NullAudioBackend::update(int voice, const VoiceParams& params) {
    voices_[voice].params = params;
}

void NullAudioBackend::setPaused(int voice, bool paused) {
    voices_[voice].paused = paused;
}

void NullAudioBackend::stop(int voice) {
    // A default Voice is done, so advance() skips it; the clip reference is dropped too.
    voices_[voice] = Voice{};
}

bool NullAudioBackend::finished(int voice) const {
    return voices_[voice].done;
}

void NullAudioBackend::setListener(Vec3 position, Vec3 forward, Vec3 up) {
    listenerPosition_ = position;
    listenerForward_ = forward;
    listenerUp_ = up;
}

void NullAudioBackend::advance(float realSeconds) {
    for (Voice& v : voices_) {
        if (v.done || v.paused) continue;
        double length = v.clip->length();
        v.time += double(realSeconds) * v.params.pitch;
        if (v.time < length) continue;
        if (v.params.loop) {
            // Keeps the overshoot: in a 2 s clip, 2.3 s wraps to 0.3 s.
            v.time = std::fmod(v.time, length);
        } else {
            v.time = length;
            v.done = true;
        }
    }
}

} // namespace eng
