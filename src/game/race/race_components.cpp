/*
 * Binds each race component class to the string that scene data uses for it. The strings are
 * spelled as the classes are, lower-case initials included, so renaming one here means changing
 * the scene data as well.
 */
#include "game/race/race_components.h"

#include "game/race/focus_pause.h"
#include "game/race/free_ride_readout.h"
#include "game/race/main_scene_script.h"
#include "game/race/race_drive_buttons.h"
#include "game/race/race_gauges.h"
#include "game/race/race_hints.h"
#include "game/race/race_keys.h"
#include "game/race/win_panel.h"
#include "platform/data/component_registry.h"

namespace offroad {

void registerRaceComponents(eng::ComponentRegistry& r) {
    r.add<mainSceneScript>("mainSceneScript");
    r.add<RaceDriveButtons>("RaceDriveButtons");
    r.add<raceKeys>("raceKeys");
    r.add<WinPanel>("WinPanel");
    r.add<FocusPause>("FocusPause");
    r.add<RaceHints>("RaceHints");
    r.add<RaceGauges>("RaceGauges");
    r.add<FreeRideReadout>("FreeRideReadout");
}

} // namespace offroad
