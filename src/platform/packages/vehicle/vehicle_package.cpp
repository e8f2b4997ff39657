/*
 * Binds the vehicle component types to string names in the registry the caller passes in; each
 * name repeats its class name, and the registry itself stays the caller's.
 */
#include "platform/packages/vehicle/vehicle_package.h"

#include "platform/data/component_registry.h"
#include "platform/packages/vehicle/jeep_model.h"
#include "platform/packages/vehicle/puff_emitter.h"
#include "platform/packages/vehicle/touch_drive_buttons.h"
#include "platform/packages/vehicle/vehicle_controller.h"

namespace eng {

void registerVehiclePackage(ComponentRegistry& r) {
    r.add<VehicleController>("VehicleController");
    r.add<TouchDriveButtons>("TouchDriveButtons");
    r.add<JeepModel>("JeepModel");
    r.add<PuffEmitter>("PuffEmitter");
}

} // namespace eng
