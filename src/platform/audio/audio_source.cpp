/*
 * Turns a source's fields into voice settings and drives its voices: one main voice for the clip
 * and a list of one-shots. The source joins the audio system on its first play and leaves it when
 * disabled or destroyed. In between, the system calls sync once a frame to push fresh settings and
 * drop ended voices, so field changes need no setter.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_clip_value.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/data/fields.h"

#include <algorithm>

namespace eng {

void AudioSource::describe(Fields<AudioSource>& f) {
    f.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("output", &AudioSource::output);
    f.operation("play", &AudioSource::play)
        .operation("stop", &AudioSource::stop)
        .operation("pause", &AudioSource::pause)
        .operation("unPause", &AudioSource::unPause);
}

AudioSource::~AudioSource() {
    // A source destroyed before it was ever enabled still lets go of the system.
    detach();
}

// Joins late, on the first sound, so a source that never plays is not walked each frame. Returns
// null without an audio system, which makes the play calls do nothing.
AudioSystem* AudioSource::attach() {
    if (!system_) {
        system_ = AudioSystem::of(engine());
        if (system_) system_->addSource(this);
    }
    return system_;
}

void AudioSource::detach() {
    if (!system_) return;
    // Must come before system_ is cleared, since stop returns early without it and the voices
    // would play on with no owner.
    stop();
    system_->removeSource(this);
    system_ = nullptr;
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    detach();
}

VoiceParams AudioSource::params(float volumeScale) const {
    VoiceParams p;
    // Volume 0.8, scale 0.5 and a group volume of 0.5 give a gain of 0.2. Muting zeroes the gain
    // but leaves the voice running, so unmuting resumes further into the clip.
    p.gain = mute ? 0.0f : volume * volumeScale;
    if (system_) p.gain *= system_->groupVolume(output);
    p.pitch = pitch;
    p.loop = loop;
    p.spatial = spatialBlend >= 0.5f;
    if (p.spatial) p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::play() {
    // A disabled source stays silent, as it would stop at once anyway.
    if (!clip || !isActiveAndEnabled() || !attach()) return;
    // The old voice is stopped while its handle is still known; overwriting main_ first would
    // leave it sounding out of reach. One-shots are left alone.
    system_->voices().stop(main_);
    main_ = system_->voices().play(clip, params(1));
}

void AudioSource::stop() {
    if (!system_) return;
    system_->voices().stop(main_);
    main_ = {};
    for (auto& s : oneShots_)
        system_->voices().stop(s.voice);
    oneShots_.clear();
}

// Pausing acts on the voices held now and sets no flag in the source, so a one-shot started later
// is not held.
void AudioSource::pause() {
    if (!system_) return;
    system_->voices().setPaused(main_, true);
    for (auto& s : oneShots_)
        system_->voices().setPaused(s.voice, true);
}

void AudioSource::unPause() {
    if (!system_) return;
    system_->voices().setPaused(main_, false);
    for (auto& s : oneShots_)
        system_->voices().setPaused(s.voice, false);
}

bool AudioSource::isPlaying() const {
    if (!system_) return false;
    const AudioVoices& v = system_->voices();
    return v.isPlaying(main_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return v.isPlaying(s.voice); });
}

bool AudioSource::isPaused() const {
    return system_ && system_->voices().isPaused(main_);
}

bool AudioSource::hasActiveVoices() const {
    if (!system_) return false;
    const AudioVoices& v = system_->voices();
    return v.isActive(main_) || std::any_of(oneShots_.begin(), oneShots_.end(),
                                            [&](const OneShot& s) { return v.isActive(s.voice); });
}

float AudioSource::playbackTime() const {
    return system_ ? system_->voices().playbackTime(main_) : 0.0f;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled() || !attach()) return;
    VoiceParams p = params(volumeScale);
    // A looping source would otherwise repeat its one-shots without end; sync rebuilds the
    // settings from the fields and has to clear this again.
    p.loop = false;
    VoiceHandle h = system_->voices().play(std::move(oneShot), p);
    // The scale is kept beside the handle because sync recomputes the gain each frame. An empty
    // handle means no voice was obtained, and there is nothing to track.
    if (h) oneShots_.push_back({h, volumeScale});
}

void AudioSource::sync() {
    if (!system_) return;
    AudioVoices& v = system_->voices();
    // Forgets the ended main voice before the settings are pushed.
    if (!v.isActive(main_)) main_ = {};
    v.update(main_, params(1));
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) { return !v.isActive(s.voice); }),
                    oneShots_.end());
    for (auto& s : oneShots_) {
        VoiceParams p = params(s.volumeScale);
        p.loop = false;
        v.update(s.voice, p);
    }
}

// Needs the system up front, because a source that never joined it would not be found and
// destroyed after falling silent.
Object* AudioSource::playClipAtPoint(Engine& engine, std::shared_ptr<AudioClip> clip, Vec3 position,
                                     float volume) {
    if (!clip || !AudioSystem::of(engine)) return nullptr;
    Object* o = engine.createObject("OneShotAudio");
    o->transform().setPosition(position);
    auto* s = o->addComponent<AudioSource>();
    // Set before play; if no voice is obtained, the system finds the source silent after the
    // frame's late updates and destroys its object.
    s->temporary_ = true;
    // The explicit play below starts the sound, so enabling the source must not start it as well.
    s->playOnAwake = false;
    s->spatialBlend = 1;
    s->volume = volume;
    s->clip = std::move(clip);
    s->play();
    return o;
}

} // namespace eng
