/*
 * Adds three component types to the registry and passes the same registry to four group functions
 * for the rest. Scene data knows a type by the string, so a renamed class keeps its string.
 */
#include "game/game_components.h"

#include "ads/ads_script.h"
#include "game/flow/flow_components.h"
#include "game/locations/location_components.h"
#include "game/missions/mission_components.h"
#include "game/race/race_components.h"
#include "game/sandbox/moment_logger.h"
#include "platform/data/component_registry.h"

namespace offroad {

void registerGameComponents(eng::ComponentRegistry& r) {
    r.add<MomentLogger>("MomentLogger");
    r.add<Spinner>("Spinner");
    r.add<AdsScript>("AdsScript");
    registerGameFlowComponents(r);
    registerRaceComponents(r);
    registerLocationComponents(r);
    registerMissionComponents(r);
}

} // namespace offroad
