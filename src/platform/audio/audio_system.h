#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_voices.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioListener;
class AudioSource;
class Object;

// The sound part of the frame and the owner of the back end. At the start of a
// frame the back end's clock moves on by the frame's real time; after every
// component's after-update step the listener and each source's voices take
// their object's place and settings, finished voices are freed and temporary
// sources (AudioSource::playClipAtPoint) that fell silent are destroyed.
//
// Sounds run in real time: a time scale of 0 (a pause menu) does not stop them;
// the game pauses the sources it wants paused.
//
// The ears are the last enabled AudioListener; with none, the object of the
// first enabled component named "Camera"; with neither, the world origin.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // The engine's audio system, or nullptr when audio is not installed.
    static AudioSystem* of(const Engine& engine);

    AudioBackend& backend() { return *backend_; }
    AudioVoices& voices() { return voices_; }

    // Master volume in [0, 1] over every sound, and mute; kept apart so unmuting
    // restores the volume.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // Volume in [0, 1] of a mixer group, over the sources whose `output` names it;
    // a group never set plays at 1. Takes effect in the same frame.
    void setGroupVolume(const std::string& group, float volume);
    float groupVolume(const std::string& group) const;

    // The object whose place the listener took this frame (nullptr: the origin).
    Object* listenerObject() const { return listenerObject_.get(); }

    // ---- used by the components
    void addSource(AudioSource* s);
    void removeSource(AudioSource* s);
    void listenerEnabled(AudioListener* l);
    void listenerDisabled(AudioListener* l);

    // ---- EngineSystem
    void onFrameBegin(Engine& engine) override;
    void onAfterLateFrame(Engine& engine) override;
    void onSceneLoaded(Engine& engine) override;

private:
    void applyMasterGain();
    Object* findListenerObject(Engine& engine);

    std::unique_ptr<AudioBackend> backend_;
    AudioVoices voices_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_; // enabled ones, in the order they were enabled
    Ref<Object> listenerObject_;
    Ref<Object> cameraFallback_; // cached; looked for again when it goes or a scene loads
    static constexpr long kCameraSearchInterval = 30; // frames between fruitless searches
    long nextCameraSearch_ = 0;                       // frame count of the next search
    std::map<std::string, float> groupVolumes_;
    float masterVolume_ = 1;
    bool muted_ = false;
};

} // namespace eng
