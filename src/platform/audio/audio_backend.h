#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/math/vec3.h"

#include <memory>

namespace eng {

// How one playing voice sounds; the back end applies it as given.
struct VoiceParams {
    float gain = 1;       // linear, source volume times one-shot scale (master applied apart)
    float pitch = 1;      // playback speed, > 0; 2 plays twice as fast, an octave up
    bool loop = false;    // starts again at the end instead of finishing
    bool spatial = false; // 3D: placed at `position` and attenuated; 2D: at the listener
    Vec3 position;        // world metres (3D only)
    // 3D distance model, "inverse distance clamped": full gain within minDistance,
    // then gain = minDistance / distance, no further fall-off beyond maxDistance.
    float minDistance = 1;   // metres
    float maxDistance = 500; // metres
};

// A sound back end: a fixed number of voices (channels that play one clip each),
// one listener and a master gain. Voices are picked by index; AudioVoices hands
// them out. All calls come from the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    virtual int voiceCount() const = 0;

    // Plays the clip from its start on the voice, replacing what it played.
    virtual void start(int voice, std::shared_ptr<const AudioClip> clip,
                       const VoiceParams& params) = 0;
    virtual void update(int voice, const VoiceParams& params) = 0;
    virtual void setPaused(int voice, bool paused) = 0;
    // Silences the voice and lets go of its clip.
    virtual void stop(int voice) = 0;
    // True once a started voice has reached the end of a clip that does not loop,
    // and for a voice that plays nothing.
    virtual bool finished(int voice) const = 0;
    // Seconds into the clip of the voice.
    virtual float playbackTime(int voice) const = 0;

    // World position and orientation of the ears (unit vectors).
    virtual void setListener(Vec3 position, Vec3 forward, Vec3 up) = 0;
    // Linear gain over every voice (master volume, 0 when muted).
    virtual void setMasterGain(float gain) = 0;

    // Called once a frame with the real (unscaled) seconds since the last frame.
    virtual void advance(float realSeconds) = 0;
};

} // namespace eng
