#include "platform/packages/package_components.h"

#include "platform/data/component_registry.h"
#include "platform/packages/orbit/orbit_drag_camera.h"

namespace eng {

void registerPackageComponents(ComponentRegistry& r) {
    r.add<OrbitDragCamera>("OrbitDragCamera");
}

} // namespace eng
