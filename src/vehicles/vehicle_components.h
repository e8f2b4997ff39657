#pragma once

namespace eng {
class ComponentRegistry;
}

namespace offroad {

// The vehicle components (player jeep contacts, ground drag, crash sounds, ...).
void registerVehicleComponents(eng::ComponentRegistry& registry);

} // namespace offroad
