#include "platform/audio/audio_system.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

#include <algorithm>
#include <cstring>

namespace eng {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), voices_(*backend_) {}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::of(const Engine& engine) {
    return engine.service<AudioSystem>();
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyMasterGain();
}

void AudioSystem::setMuted(bool muted) {
    muted_ = muted;
    applyMasterGain();
}

void AudioSystem::setGroupVolume(const std::string& group, float volume) {
    groupVolumes_[group] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::groupVolume(const std::string& group) const {
    auto it = groupVolumes_.find(group);
    return it == groupVolumes_.end() ? 1.0f : it->second;
}

void AudioSystem::applyMasterGain() {
    backend_->setMasterGain(muted_ ? 0.0f : masterVolume_);
}

void AudioSystem::addSource(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::removeSource(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void AudioSystem::listenerEnabled(AudioListener* l) {
    listenerDisabled(l);
    listeners_.push_back(l);
}

void AudioSystem::listenerDisabled(AudioListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void AudioSystem::onFrameBegin(Engine& engine) {
    // Sounds started last frame have been heard for this frame's length.
    backend_->advance(engine.time().unscaledDeltaTime);
    voices_.reap();
}

Object* AudioSystem::findListenerObject(Engine& engine) {
    if (!listeners_.empty()) return &listeners_.back()->object();
    // Without a listener the ears ride on a camera, found by class name so that
    // audio does not depend on the renderer.
    Object* cam = cameraFallback_.get();
    if (cam && cam->activeInHierarchy()) return cam;
    cameraFallback_.reset();
    // Walking the whole scene is not free, so a fruitless search waits a while.
    if (engine.time().frameCount < nextCameraSearch_) return nullptr;
    nextCameraSearch_ = engine.time().frameCount + kCameraSearchInterval;
    for (Object* root : engine.roots()) {
        std::vector<Component*> all;
        root->getComponentsInChildren(all);
        for (Component* c : all)
            if (c->isActiveAndEnabled() && std::strcmp(c->className(), "Camera") == 0) {
                cameraFallback_.reset(&c->object());
                return &c->object();
            }
    }
    return nullptr;
}

void AudioSystem::onAfterLateFrame(Engine& engine) {
    Object* ears = findListenerObject(engine);
    listenerObject_.reset(ears);
    if (ears) {
        const Transform& t = ears->transform();
        backend_->setListener(t.position(), t.forward(), t.up());
    } else {
        backend_->setListener(Vec3(), Vec3::forward(), Vec3::up());
    }
    voices_.reap();
    // Syncing never adds or removes sources (destroying is deferred), so a plain walk is safe.
    for (AudioSource* s : sources_) {
        s->sync();
        if (s->isTemporary() && !s->hasActiveVoices()) engine.destroy(&s->object());
    }
}

void AudioSystem::onSceneLoaded(Engine&) {
    cameraFallback_.reset();
    nextCameraSearch_ = 0;
}

} // namespace eng
