/*
 * Ties the vehicle component classes to the names by which scene data asks for them in a
 * component's "class" entry.
 */
#include "vehicles/vehicle_components.h"

#include "platform/data/component_registry.h"
#include "vehicles/body_crash_sounds.h"
#include "vehicles/car_bot_script.h"
#include "vehicles/car_control.h"
#include "vehicles/crash_sounds.h"
#include "vehicles/destroy_skidmark.h"
#include "vehicles/drag_trigger_script.h"
#include "vehicles/jeep_spawner.h"
#include "vehicles/map_bounds.h"
#include "vehicles/scene_markers.h"
#include "vehicles/siren_light_script.h"
#include "vehicles/skid_marks.h"
#include "vehicles/tow_hitch.h"
#include "vehicles/trailer_control.h"
#include "vehicles/trailer_model.h"
#include "vehicles/visible_trigger_script.h"
#include "vehicles/way_point_script.h"
#include "vehicles/wheel_align.h"

namespace offroad {

// Must run before a scene that uses these components is loaded. Each string matches its class
// letter for letter, odd capitals included; if a class is renamed, keep the string or change the
// scene data with it.
void registerVehicleComponents(eng::ComponentRegistry& r) {
    r.add<CarControl>("CarControl");
    r.add<DragTriggerScript>("DragTriggerScript");
    r.add<crashSounds>("crashSounds");
    r.add<BodyCrashSounds>("BodyCrashSounds");
    r.add<JeepSpawner>("JeepSpawner");
    r.add<carBotScript>("carBotScript");
    r.add<wayPointScript>("wayPointScript");
    // Declared beside wayPointScript and registered on its own, since a route's holder and its
    // points are separate objects.
    r.add<wayScript>("wayScript");
    r.add<wheelAlign>("wheelAlign");
    r.add<TrailerControl>("TrailerControl");
    // Only draws the trailer and does not use TrailerControl, so either can be registered without
    // the other.
    r.add<TrailerModel>("TrailerModel");
    r.add<TowBall>("TowBall");
    r.add<TrailerHitch>("TrailerHitch");
    r.add<sirenLightScript>("sirenLightScript");
    r.add<destroySkidmark>("destroySkidmark");
    r.add<visibleTriggerScript>("visibleTriggerScript");
    r.add<SkidMarks>("SkidMarks");
    r.add<checkPointScript>("checkPointScript");
    r.add<targetsScript>("targetsScript");
    r.add<carParentScript>("carParentScript");
    r.add<TerrainRand>("TerrainRand");
    r.add<waterScript>("waterScript");
    r.add<buttonControl>("buttonControl");
    r.add<MapBounds>("MapBounds");
}

} // namespace offroad
