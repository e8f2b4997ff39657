/*
 * Turns the start of a fast enough contact with another rigid body into one clip played at the
 * first contact point. When both bodies carry this component, comparing their object addresses
 * gives opposite answers on the two sides, which settles who stays silent.
 */
#include "vehicles/body_crash_sounds.h"

#include "platform/audio/audio_clip_value.h"
#include "platform/audio/audio_source.h"
#include "platform/data/fields.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/crash_sounds.h"

namespace offroad {

void BodyCrashSounds::describe(eng::Fields<BodyCrashSounds>& f) {
    f.field("sounds", &BodyCrashSounds::sounds).field("minSpeed", &BodyCrashSounds::minSpeed);
}

void BodyCrashSounds::onCollisionBegin(const eng::Collision& collision) {
    if (!collision.rigidbody || collision.contacts.empty()) return;
    if (collision.relativeVelocity.magnitude() <= minSpeed) return;
    // Two rivals hitting each other: the one with the earlier object plays.
    if (auto* other = collision.rigidbody->object().getComponent<BodyCrashSounds>())
        if (other->isActiveAndEnabled() && &other->object() < &object()) return;
    // The pick is shared with crashSounds; -1 means the clip list is empty.
    int k = crashSounds::pickClip(engine().random(), static_cast<int>(sounds.size()));
    if (k < 0) return;
    eng::AudioSource::playClipAtPoint(engine(), sounds[k], collision.contacts.front().point);
}

} // namespace offroad
