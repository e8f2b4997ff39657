#include "vehicles/drag_trigger_script.h"

#include "platform/data/fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace offroad {

void DragTriggerScript::describe(eng::Fields<DragTriggerScript>& f) {
    f.field("rb", &DragTriggerScript::rb);
}

void DragTriggerScript::onTriggerBegin(eng::Collider& other) {
    eng::RigidBody* body = rb.get();
    if (!body) return;
    // Entering never lowers a higher drag: snow inside mud changes nothing.
    if (other.tag() == "mud" && body->drag < 3) {
        body->drag = 3;
        body->angularDrag = 0.3f;
    } else if (other.tag() == "snow" && body->drag < 1) {
        body->drag = 1;
        body->angularDrag = 0.3f;
    }
}

void DragTriggerScript::onTriggerEnd(eng::Collider& other) {
    eng::RigidBody* body = rb.get();
    if (!body) return;
    // Leaving either zone frees the vehicle, whatever zone it may still be in.
    if ((other.tag() == "mud" || other.tag() == "snow") && body->drag > 0.01f) {
        body->drag = 0.01f;
        body->angularDrag = 0.01f;
    }
}

} // namespace offroad
