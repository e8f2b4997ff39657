/*
 * Deals out a fixed set of back end voices, one slot per voice, and tracks which use holds each.
 * play() fills a slot and returns its index with the slot's generation; calls that take a handle
 * check that pair through isActive() first, so a stale handle does nothing. A voice whose clip ran
 * out stays active until reap() asks the back end and frees it.
 */
#include "platform/audio/audio_voices.h"

#include "platform/core/log.h"

#include <algorithm>

namespace eng {

namespace {
// Back ends are given sane values whatever a designer typed.
VoiceParams sanitized(VoiceParams p) {
    p.gain = std::max(0.0f, p.gain);
    p.pitch = std::clamp(p.pitch, 0.01f, 8.0f);
    p.minDistance = std::max(0.001f, p.minDistance);
    // Uses the minDistance already raised above, so 5 and 2 become 5 and 5 and the range is never
    // inverted.
    p.maxDistance = std::max(p.minDistance, p.maxDistance);
    return p;
}
} // namespace

AudioVoices::AudioVoices(AudioBackend& backend)
    : backend_(backend), slots_(size_t(backend.voiceCount())) {}

VoiceHandle AudioVoices::play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip) return {};
    int pick = -1;
    for (int i = 0; i < voiceCount() && pick < 0; ++i)
        if (!slots_[i].active) pick = i;
    if (pick < 0) {
        // No slot is free: the lowest startedAt among the non-looping slots loses its voice, so of
        // starts 7, 4 (looping) and 5 it is 5 that goes.
        for (int i = 0; i < voiceCount(); ++i)
            if (!slots_[i].loop && (pick < 0 || slots_[i].startedAt < slots_[pick].startedAt))
                pick = i;
        if (pick < 0) {
            if (!warnedFull_)
                Log::warning("audio: all " + std::to_string(voiceCount()) +
                             " voices hold looping sounds; '" + clip->name() + "' is not played");
            // Keeps a full set from logging at each refused play(); reap() clears it once a slot
            // is free.
            warnedFull_ = true;
            return {};
        }
        backend_.stop(pick);
    }
    Slot& s = slots_[pick];
    // Handles to the slot's previous use stop matching here, including that of a sound just cut
    // off.
    s.generation++;
    s.startedAt = ++starts_;
    s.active = true;
    s.paused = false;
    s.loop = params.loop;
    backend_.start(pick, std::move(clip), sanitized(params));
    return {pick, s.generation};
}

bool AudioVoices::isActive(VoiceHandle h) const {
    return h.index >= 0 && h.index < voiceCount() && slots_[h.index].active &&
           slots_[h.index].generation == h.generation;
}

void AudioVoices::update(VoiceHandle h, const VoiceParams& params) {
    if (!isActive(h)) return;
    slots_[h.index].loop = params.loop;
    backend_.update(h.index, sanitized(params));
}

void AudioVoices::setPaused(VoiceHandle h, bool paused) {
    if (!isActive(h) || slots_[h.index].paused == paused) return;
    slots_[h.index].paused = paused;
    backend_.setPaused(h.index, paused);
}

void AudioVoices::stop(VoiceHandle h) {
    if (!isActive(h)) return;
    slots_[h.index].active = false;
    backend_.stop(h.index);
}

float AudioVoices::playbackTime(VoiceHandle h) const {
    return isActive(h) ? backend_.playbackTime(h.index) : 0.0f;
}

void AudioVoices::reap() {
    for (int i = 0; i < voiceCount(); ++i) {
        Slot& s = slots_[i];
        // A paused voice keeps its slot whatever the back end reports.
        if (s.active && !s.paused && backend_.finished(i)) {
            s.active = false;
            backend_.stop(i);
        }
    }
    if (warnedFull_ && activeCount() < voiceCount()) warnedFull_ = false;
}

int AudioVoices::activeCount() const {
    return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.active; }));
}

} // namespace eng
