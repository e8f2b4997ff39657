#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_voices.h"
#include "platform/core/component.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

template <class C>
class Fields;
class AudioSystem;

// Plays a clip, in 2D (music, interface) or at its object's place in the world.
// The object's position is followed every frame, and changes to the fields
// below take effect in the same frame. A source that is disabled, or whose
// object goes inactive, stops. Without an audio system a source stays silent.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip; // what play() plays
    float volume = 1;                // linear gain, 0..1
    float pitch = 1;                 // playback speed; 2 is twice as fast (an octave up)
    bool loop = false;               // play() keeps going round until stopped
    bool playOnAwake = true;         // play() whenever the source becomes enabled
    bool mute = false;               // silent but still running
    // 0: 2D, heard at full volume wherever it is; 1: 3D, placed and attenuated.
    // Values in between count as 3D from 0.5 on.
    float spatialBlend = 0;
    float minDistance = 1;   // metres; full volume inside
    float maxDistance = 500; // metres; no further fall-off beyond
    // The mixer group the source plays into, by name ("music"; "" is the default
    // group of every other sound): its volume (AudioSystem::setGroupVolume) scales `volume`.
    std::string output;

    static void describe(Fields<AudioSource>& f);
    ~AudioSource() override;

    void onEnable() override;
    void onDisable() override;

    // Plays the clip from its start (again, if it was playing).
    void play();
    // Stops the clip and every one-shot of this source.
    void stop();
    // Holds the clip and one-shots where they are; unPause() or play() goes on.
    void pause();
    void unPause();
    // The clip or a one-shot is sounding (not paused, not finished).
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip.
    float playbackTime() const;
    // Plays another clip over whatever this source plays, once, with this
    // source's settings and volume times `volumeScale`.
    void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    // Plays a clip once, in 3D at a world position, from a temporary object
    // ("OneShotAudio") that destroys itself when the sound ends. nullptr when the
    // clip is null or there is no audio system.
    static Object* playClipAtPoint(Engine& engine, std::shared_ptr<AudioClip> clip, Vec3 position,
                                   float volume = 1);

    // ---- used by the audio system
    // Pushes the settings and the object's position to the voices; drops ended one-shots.
    void sync();
    bool hasActiveVoices() const;
    bool isTemporary() const { return temporary_; }

private:
    AudioSystem* attach();
    void detach();
    VoiceParams params(float volumeScale) const;

    AudioSystem* system_ = nullptr; // set once the source has talked to the system
    VoiceHandle main_;              // the voice playing `clip`
    struct OneShot {
        VoiceHandle voice;
        float volumeScale;
    };
    std::vector<OneShot> oneShots_;
    bool temporary_ = false; // made by playClipAtPoint: destroyed when silent
};

} // namespace eng
