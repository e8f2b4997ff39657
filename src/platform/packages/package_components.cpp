#include "platform/packages/package_components.h"

#include "platform/data/component_registry.h"
#include "platform/packages/orbit/orbit_drag_camera.h"
#include "platform/packages/share/share_screenshot.h"

namespace eng {

void registerPackageComponents(ComponentRegistry& r) {
    r.add<OrbitDragCamera>("OrbitDragCamera");
    r.add<ShareScreenshot>("ShareScreenshot");
}

} // namespace eng
