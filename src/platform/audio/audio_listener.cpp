/*
 * Registers a listener with the audio system while it is enabled. Disabling and destruction share
 * one exit path, so the system's list of raw pointers does not outlive the listener.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/data/fields.h"

namespace eng {

void AudioListener::describe(Fields<AudioListener>&) {}

void AudioListener::onEnable() {
    system_ = AudioSystem::of(engine());
    if (system_) system_->listenerEnabled(this);
}

void AudioListener::onDisable() {
    leave();
}

AudioListener::~AudioListener() {
    leave();
}

void AudioListener::leave() {
    // Clearing system_ afterwards makes a second call do nothing, as when the destructor follows
    // onDisable.
    if (system_) system_->listenerDisabled(this);
    system_ = nullptr;
}

} // namespace eng
