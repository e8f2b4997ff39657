#include "vehicles/visible_trigger_script.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"

namespace offroad {

void visibleTriggerScript::describe(eng::Fields<visibleTriggerScript>& f) {
    f.field("car", &visibleTriggerScript::car);
}

void visibleTriggerScript::onPhysicsStep() {
    // Position only: the volume keeps its own rotation. A hidden car keeps its place.
    if (car) transform().setPosition(car->transform().position());
}

void visibleTriggerScript::onTriggerBegin(eng::Collider&) {
    if (car) car->setActive(true);
}

void visibleTriggerScript::onTriggerEnd(eng::Collider&) {
    if (car) car->setActive(false);
}

} // namespace offroad
