/*
 * Removes its own object on the first physics step after more than lifeTime has passed since
 * onStart recorded the time.
 */
#include "vehicles/destroy_skidmark.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"

namespace offroad {

void destroySkidmark::describe(eng::Fields<destroySkidmark>& f) {
    f.field("lifeTime", &destroySkidmark::lifeTime);
}

void destroySkidmark::onStart() {
    startTime = time().time;
}

void destroySkidmark::onPhysicsStep() {
    if (time().time > startTime + lifeTime) engine().destroy(&object());
}

} // namespace offroad
