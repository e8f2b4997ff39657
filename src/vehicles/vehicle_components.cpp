#include "vehicles/vehicle_components.h"

#include "platform/data/component_registry.h"
#include "vehicles/car_bot_script.h"
#include "vehicles/car_control.h"
#include "vehicles/crash_sounds.h"
#include "vehicles/drag_trigger_script.h"
#include "vehicles/jeep_spawner.h"
#include "vehicles/tow_hitch.h"
#include "vehicles/trailer_control.h"
#include "vehicles/trailer_model.h"
#include "vehicles/way_point_script.h"
#include "vehicles/wheel_align.h"

namespace offroad {

void registerVehicleComponents(eng::ComponentRegistry& r) {
    r.add<CarControl>("CarControl");
    r.add<DragTriggerScript>("DragTriggerScript");
    r.add<crashSounds>("crashSounds");
    r.add<JeepSpawner>("JeepSpawner");
    r.add<carBotScript>("carBotScript");
    r.add<wayPointScript>("wayPointScript");
    r.add<wayScript>("wayScript");
    r.add<wheelAlign>("wheelAlign");
    r.add<TrailerControl>("TrailerControl");
    r.add<TrailerModel>("TrailerModel");
    r.add<TowBall>("TowBall");
    r.add<TrailerHitch>("TrailerHitch");
}

} // namespace offroad
