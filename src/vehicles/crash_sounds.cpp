/*
 * Plays a clip at its own object's position when a trigger contact begins, and supplies the clip
 * choice that BodyCrashSounds uses too.
 */
#include "vehicles/crash_sounds.h"

#include "platform/audio/audio_clip_value.h"
#include "platform/audio/audio_source.h"
#include "platform/data/fields.h"
#include "platform/gui/gui.h"

namespace offroad {

void crashSounds::describe(eng::Fields<crashSounds>& f) {
    f.field("sounds", &crashSounds::sounds).field("name", &crashSounds::name);
}

int crashSounds::pickClip(eng::Random& random, int clipCount) {
    if (clipCount <= 0) return -1;
    if (clipCount == 1) return 0;
    // The upper bound is exclusive, so three clips give 0 or 1. A single clip is handled above
    // because its range would be empty.
    return random.range(0, clipCount - 1);
}

void crashSounds::onTriggerBegin(eng::Collider&) {
    int k = pickClip(engine().random(), static_cast<int>(sounds.size()));
    if (k < 0) return;
    eng::AudioSource::playClipAtPoint(engine(), sounds[k], transform().position());
}

void crashSounds::onGui() {
    if (name.empty()) return;
    if (eng::Gui* gui = eng::Gui::of(engine())) gui->label(eng::Rect(235, 155, 200, 200), name);
}

} // namespace offroad
