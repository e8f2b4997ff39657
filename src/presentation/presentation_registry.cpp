#include "presentation/presentation_registry.h"

#include "platform/data/component_registry.h"
#include "presentation/camera_mode_key.h"
#include "presentation/camera_setup.h"
#include "presentation/car_cameras.h"
#include "presentation/cubemap_controller.h"
#include "presentation/cubemap_face.h"
#include "presentation/reflection_quality.h"

namespace offroad {

void registerPresentationComponents(eng::ComponentRegistry& r) {
    r.add<CameraSetup>("CameraSetup");
    r.add<CarCameras>("CarCameras");
    r.add<cameraModeKey>("cameraModeKey");
    r.add<CubemapController>("CubemapController");
    r.add<CubemapFace>("CubemapFace");
    r.add<ReflectionQuality>("ReflectionQuality");
}

} // namespace offroad
