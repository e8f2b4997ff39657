/*
 * Converts clip fields between scene data and shared clips by asset path. Reading goes through the
 * clip cache, so fields naming the same path share one clip.
 */
#include "platform/audio/audio_clip_value.h"

#include "platform/data/json.h"

namespace eng {

void readValue(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("a sound asset path (string) or null", j);
    // Asking load for the reason keeps it out of the log, so it is reported once, through
    // ctx.fail.
    std::string why;
    auto clip = AudioClip::load(j.get<std::string>(), &why);
    if (!clip)
        ctx.fail("a readable sound asset (WAV or Ogg Vorbis)", j.get<std::string>() + ": " + why);
    v = std::move(clip);
}

void writeValue(const std::shared_ptr<AudioClip>& v, Json& out) {
    if (!v || v->assetPath().empty()) {
        out = nullptr;
        return;
    }
    out = v->assetPath();
}

} // namespace eng
