#pragma once

namespace eng {
class ComponentRegistry;
}

namespace offroad {

// The location components by their scene-data names: LocationBuilder,
// AmbientParticles, Headlamps, RouteAutopilot.
void registerLocationComponents(eng::ComponentRegistry& registry);

} // namespace offroad
