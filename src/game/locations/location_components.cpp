/*
 * Ties each location component class to the string under which the registry knows it, so renaming
 * a class must leave its string alone or scene data naming it stops matching.
 */
#include "game/locations/location_components.h"

#include "game/locations/ambient_particles.h"
#include "game/locations/headlamps.h"
#include "game/locations/location_builder.h"
#include "game/locations/route_autopilot.h"
#include "game/locations/track_placement.h"
#include "platform/data/component_registry.h"

namespace offroad {

void registerLocationComponents(eng::ComponentRegistry& r) {
    r.add<LocationBuilder>("LocationBuilder");
    r.add<AmbientParticles>("AmbientParticles");
    r.add<Headlamps>("Headlamps");
    r.add<RouteAutopilot>("RouteAutopilot");
    r.add<PlaceOnTrack>("PlaceOnTrack");
}

} // namespace offroad
