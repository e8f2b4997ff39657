#include "presentation/presentation_registry.h"

#include "platform/data/component_registry.h"
#include "presentation/camera_mode_key.h"
#include "presentation/camera_setup.h"
#include "presentation/car_cameras.h"

namespace offroad {

void registerPresentationComponents(eng::ComponentRegistry& r) {
    r.add<CameraSetup>("CameraSetup");
    r.add<CarCameras>("CarCameras");
    r.add<cameraModeKey>("cameraModeKey");
}

} // namespace offroad
