#pragma once

#include "platform/audio/audio_backend.h"

#include <vector>

namespace eng {

// The back end without a sound device (tests, --headless, no device found): it
// plays nothing but keeps the state a device would. A started voice moves
// through its clip at `pitch` seconds per real second, as advance() is told,
// and finishes at the end unless it loops. Its state can be read back by tests.
class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(int voiceCount = 32);

    const char* name() const override { return "null"; }
    int voiceCount() const override { return int(voices_.size()); }
    void start(int voice, std::shared_ptr<const AudioClip> clip,
               const VoiceParams& params) override;
    void update(int voice, const VoiceParams& params) override;
    void setPaused(int voice, bool paused) override;
    void stop(int voice) override;
    bool finished(int voice) const override;
    float playbackTime(int voice) const override { return float(voices_[voice].time); }
    void setListener(Vec3 position, Vec3 forward, Vec3 up) override;
    void setMasterGain(float gain) override { masterGain_ = gain; }
    void advance(float realSeconds) override;

    // What a device would have been told.
    const VoiceParams& params(int voice) const { return voices_[voice].params; }
    const AudioClip* clip(int voice) const { return voices_[voice].clip.get(); }
    bool paused(int voice) const { return voices_[voice].paused; }
    Vec3 listenerPosition() const { return listenerPosition_; }
    Vec3 listenerForward() const { return listenerForward_; }
    Vec3 listenerUp() const { return listenerUp_; }
    float masterGain() const { return masterGain_; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double time = 0; // seconds into the clip
        bool paused = false;
        bool done = true;
    };
    std::vector<Voice> voices_;
    Vec3 listenerPosition_;
    Vec3 listenerForward_{0, 0, 1};
    Vec3 listenerUp_{0, 1, 0};
    float masterGain_ = 1;
};

} // namespace eng
