#pragma once

namespace eng {

class ComponentRegistry;

// The vehicle package's components: VehicleController, TouchDriveButtons,
// JeepModel, PuffEmitter.
void registerVehiclePackage(ComponentRegistry& registry);

} // namespace eng
