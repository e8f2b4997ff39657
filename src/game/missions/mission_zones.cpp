/*
 * Turns physics trigger events into the two touch flags of a mission. Both zones remember their
 * parent object at start-up; when a "Player" collider enters or leaves, they look up the
 * MissionScript on that parent and set or clear isStartTouch or isEndTouch. They only write these
 * flags and share no state with each other.
 */
#include "game/missions/mission_zones.h"

#include "game/missions/mission_script.h"
#include "platform/data/fields.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace offroad {

namespace {

// Null for an object at the top of the hierarchy; the zone then has no mission and its trigger
// events change nothing.
eng::Object* parentObject(const eng::Component& c) {
    eng::Transform* parent = c.transform().parent();
    return parent ? &parent->object() : nullptr;
}

MissionScript* missionOn(const eng::Ref<eng::Object>& root) {
    return root ? root->getComponent<MissionScript>() : nullptr;
}

bool isPlayer(const eng::Collider& other) {
    return other.object().compareTag("Player");
}

} // namespace

// ---------------------------------------------------------------- start zone

void MissionStartScript::describe(eng::Fields<MissionStartScript>& f) {
    f.field("missionParent", &MissionStartScript::missionParent);
}

void MissionStartScript::onStart() {
    // Replaces whatever the scene data put in missionParent, so the hierarchy alone decides which
    // mission the zone serves.
    missionParent.reset(parentObject(*this));
    // Only the renderer goes off: the object itself must stay active to keep receiving trigger
    // events.
    if (auto* r = object().getComponent<eng::MeshRenderer>()) r->setEnabled(false);
}

void MissionStartScript::onTriggerBegin(eng::Collider& other) {
    if (!isPlayer(other)) return;
    if (MissionScript* m = mission()) m->isStartTouch = true;
}

void MissionStartScript::onTriggerEnd(eng::Collider& other) {
    if (!isPlayer(other)) return;
    if (MissionScript* m = mission()) m->isStartTouch = false;
}

MissionScript* MissionStartScript::mission() const {
    return missionOn(missionParent);
}

// ---------------------------------------------------------------- end marker

void MissionEndtScript::describe(eng::Fields<MissionEndtScript>& f) {
    f.field("missionParent", &MissionEndtScript::missionParent);
}

void MissionEndtScript::onStart() {
    missionParent.reset(parentObject(*this));
}

void MissionEndtScript::onTriggerBegin(eng::Collider& other) {
    if (!isPlayer(other)) return;
    if (MissionScript* m = mission()) m->isEndTouch = true;
}

void MissionEndtScript::onTriggerEnd(eng::Collider& other) {
    if (!isPlayer(other)) return;
    if (MissionScript* m = mission()) m->isEndTouch = false;
}

MissionScript* MissionEndtScript::mission() const {
    return missionOn(missionParent);
}

} // namespace offroad
