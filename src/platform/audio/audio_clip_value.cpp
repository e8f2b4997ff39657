#include "platform/audio/audio_clip_value.h"

namespace eng {

void readValue(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("a sound asset path (string) or null", j);
    std::string why;
    auto clip = AudioClip::load(j.get<std::string>(), &why);
    if (!clip) ctx.fail("a readable WAV sound asset", j.get<std::string>() + ": " + why);
    v = std::move(clip);
}

Json writeValue(const std::shared_ptr<AudioClip>& v) {
    if (!v || v->assetPath().empty()) return nullptr;
    return v->assetPath();
}

} // namespace eng
