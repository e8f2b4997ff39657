/*
 * Keeps an audio source busy by polling it: whenever a frame finds the source idle, another clip
 * is picked and started. No history is kept, so the same clip can come up twice running.
 */
#include "presentation/music_script.h"

#include "platform/audio/audio_clip_value.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/data/fields.h"

namespace offroad {

void musicScript::describe(eng::Fields<musicScript>& f) {
    f.field("musicClips", &musicScript::musicClips);
}

void musicScript::onStart() {
    playRandomTrack();
}

void musicScript::onFrame() {
    eng::AudioSource* source = object().getComponent<eng::AudioSource>();
    if (source && !source->isPlaying()) playRandomTrack();
}

void musicScript::playRandomTrack() {
    eng::AudioSource* source = object().getComponent<eng::AudioSource>();
    // Returning on an empty list also keeps the upper bound below from becoming -1.
    if (!source || musicClips.empty()) return;
    const int n = int(musicClips.size());
    const int k = engine().random().range(0, n - 1); // equal bounds give 0
    // The clip is assigned before play, so that play starts the new choice.
    source->clip = musicClips[size_t(k)];
    source->play();
}

} // namespace offroad
