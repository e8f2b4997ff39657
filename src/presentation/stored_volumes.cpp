/*
 * Keeps the music and sound levels in the engine's key-value store and sets the mixer from what is
 * read back, so stored and freshly chosen levels go through the same checks.
 */
#include "presentation/stored_volumes.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/math/mathf.h"

namespace offroad {

float storedVolume(eng::Engine& engine, const char* key) {
    eng::KeyValueStore& store = engine.store();
    if (!store.hasKey(key)) return 1;
    // A level stored as an integer is read as one and converted, so a stored 1 gives 1.0.
    float v = store.isFloat(key) ? store.getFloat(key) : float(store.getInt(key));
    // Tested before clamping, so minus infinity gives full volume instead of 0.
    return eng::isFinite(v) ? eng::clamp01(v) : 1.0f;
}

void storeVolumes(eng::Engine& engine, float music, float sound) {
    engine.store().setFloat(kMusicVolumeKey, eng::clamp01(music));
    engine.store().setFloat(kSoundVolumeKey, eng::clamp01(sound));
    applyStoredVolumes(engine);
}

void applyStoredVolumes(eng::Engine& engine) {
    eng::AudioSystem* audio = eng::AudioSystem::of(engine);
    if (!audio) return;
    audio->setGroupVolume(kMusicGroup, storedVolume(engine, kMusicVolumeKey));
    audio->setGroupVolume("", storedVolume(engine, kSoundVolumeKey));
}

void StoredVolumes::describe(eng::Fields<StoredVolumes>&) {}

void StoredVolumes::onStart() {
    applyStoredVolumes(engine());
}

} // namespace offroad
