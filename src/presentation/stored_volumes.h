#pragma once

#include "platform/core/component.h"

namespace eng {
class Engine;
template <class C>
class Fields;
} // namespace eng

namespace offroad {

// The volumes the garage's options screen sets: floats in [0, 1] under these
// keys, full volume while a key is absent.
inline constexpr const char* kMusicVolumeKey = "musicVolume";
inline constexpr const char* kSoundVolumeKey = "soundVolume";
// The audio mixer group music sources play into; every other sound plays into
// the default group "".
inline constexpr const char* kMusicGroup = "music";

// The stored volume under `key`: 1 when absent, and 1 (full) for a value that is
// not a number; otherwise clamped to [0, 1].
float storedVolume(eng::Engine& engine, const char* key);
// Stores both volumes and gives them to the audio mixer at once.
void storeVolumes(eng::Engine& engine, float music, float sound);
// Gives the stored volumes to the audio mixer (nothing without audio).
void applyStoredVolumes(eng::Engine& engine);

// On each scene's music object: applies the stored volumes before the first
// frame, so a new run starts with the player's levels.
class StoredVolumes : public eng::Component {
public:
    static void describe(eng::Fields<StoredVolumes>& f);

    void onStart() override;
};

} // namespace offroad
