/*
 * Chooses an audio back end and wraps it in an AudioSystem that the engine owns, runs as a system
 * and offers as a service. A separate function registers the scene components.
 */
#include "platform/audio/install_audio.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/openal_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/component_registry.h"

namespace eng {

void installAudio(Engine& engine, bool headless) {
    std::unique_ptr<AudioBackend> backend;
    if (!headless) {
        std::string why;
        backend = openOpenAlBackend(kAudioVoiceCount, &why);
        if (!backend) Log::warning("audio: " + why + "; playing silently");
    }
    // Covers both headless runs and a failed open, so AudioSystem is not handed a null back end.
    if (!backend) backend = std::make_unique<NullAudioBackend>(kAudioVoiceCount);
    auto* system = engine.own(std::make_unique<AudioSystem>(std::move(backend)));
    engine.addSystem(system);
    engine.setService<AudioSystem>(system);
}

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
    registry.add<AudioListener>("AudioListener");
}

} // namespace eng
