/*
 * Ties the mission script classes to the exact names that scene data uses for them, the spelling
 * "MissionEndtScript" included.
 */
#include "game/missions/mission_components.h"

#include "game/missions/mission_script.h"
#include "game/missions/mission_zones.h"
#include "platform/data/component_registry.h"

namespace offroad {

void registerMissionComponents(eng::ComponentRegistry& r) {
    r.add<MissionScript>("MissionScript");
    r.add<MissionStartScript>("MissionStartScript");
    r.add<MissionEndtScript>("MissionEndtScript");
}

} // namespace offroad
