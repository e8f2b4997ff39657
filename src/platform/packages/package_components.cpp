/*
 * Enters the orbit camera and the screenshot sharer in the registry directly, then passes the same
 * registry to the decal and vehicle packages for their own components.
 */
#include "platform/packages/package_components.h"

#include "platform/data/component_registry.h"
#include "platform/packages/decals/decal_package.h"
#include "platform/packages/orbit/orbit_drag_camera.h"
#include "platform/packages/share/share_screenshot.h"
#include "platform/packages/vehicle/vehicle_package.h"

namespace eng {

void registerPackageComponents(ComponentRegistry& r) {
    r.add<OrbitDragCamera>("OrbitDragCamera");
    r.add<ShareScreenshot>("ShareScreenshot");
    registerDecalPackage(r);   // Decal
    registerVehiclePackage(r); // VehicleController and its helpers
}

} // namespace eng
