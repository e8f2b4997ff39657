/*
 * Exposes a waypoint's speed limit and its successors to scene data by name.
 */
#include "vehicles/way_point_script.h"

#include "platform/data/fields.h"

namespace offroad {

void wayPointScript::describe(eng::Fields<wayPointScript>& f) {
    f.field("speed", &wayPointScript::speed).field("nextTargets", &wayPointScript::nextTargets);
}

} // namespace offroad
