#pragma once

#include "platform/audio/audio_backend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// Names one use of a voice; it stops naming anything once that use ends (the
// clip finished, it was stopped, or the voice was taken for a newer sound).
struct VoiceHandle {
    int index = -1;
    uint32_t generation = 0;
    explicit operator bool() const { return index >= 0; }
};

// Hands out a back end's voices. When all are busy, a new sound takes the voice
// of the oldest sound that does not loop; when every voice loops, it is refused.
class AudioVoices {
public:
    explicit AudioVoices(AudioBackend& backend);

    // An empty handle when the clip is null or no voice can be had.
    VoiceHandle play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
    // Playing, or paused: the use has not ended.
    bool isActive(VoiceHandle h) const;
    bool isPlaying(VoiceHandle h) const { return isActive(h) && !slots_[h.index].paused; }
    bool isPaused(VoiceHandle h) const { return isActive(h) && slots_[h.index].paused; }
    void update(VoiceHandle h, const VoiceParams& params);
    void setPaused(VoiceHandle h, bool paused);
    void stop(VoiceHandle h);
    float playbackTime(VoiceHandle h) const;

    // Ends the uses whose clip has finished; once a frame.
    void reap();
    int activeCount() const;
    int voiceCount() const { return int(slots_.size()); }

private:
    struct Slot {
        uint32_t generation = 0;
        uint64_t startedAt = 0; // order of starting, for picking the oldest
        bool active = false;
        bool paused = false;
        bool loop = false;
    };
    AudioBackend& backend_;
    std::vector<Slot> slots_;
    uint64_t starts_ = 0;
    bool warnedFull_ = false;
};

} // namespace eng
