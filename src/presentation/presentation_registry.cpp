/*
 * Ties the strings used in scene data to the component classes they stand for, so that a loader
 * holding just a name can reach the right type. The header of each class is included because the
 * template is instantiated with it.
 */
#include "presentation/presentation_registry.h"

#include "platform/data/component_registry.h"
#include "presentation/camera_control.h"
#include "presentation/camera_mode_key.h"
#include "presentation/camera_setup.h"
#include "presentation/car_cameras.h"
#include "presentation/change_colors.h"
#include "presentation/cubemap_controller.h"
#include "presentation/cubemap_face.h"
#include "presentation/follow_target_car.h"
#include "presentation/map_icons.h"
#include "presentation/mini_map_camera_control.h"
#include "presentation/mouse_orbit_improved.h"
#include "presentation/music_script.h"
#include "presentation/reflection_quality.h"
#include "presentation/set_target_car.h"
#include "presentation/stored_volumes.h"

namespace offroad {

// The strings are lookup keys and match the class names to the letter, including those with a
// small first letter. If a class is renamed, its string has to stay as long as scene data uses it.
// A new presentation component needs its own entry here.
void registerPresentationComponents(eng::ComponentRegistry& r) {
    r.add<CameraSetup>("CameraSetup");
    r.add<CarCameras>("CarCameras");
    r.add<cameraModeKey>("cameraModeKey");
    r.add<followTargetCar>("followTargetCar");
    r.add<setTargetCar>("setTargetCar");
    r.add<selectCarScript>("selectCarScript");
    r.add<cameraControl>("cameraControl");
    r.add<miniMapCameraControl>("miniMapCameraControl");
    r.add<MapIcons>("MapIcons");
    r.add<musicScript>("musicScript");
    r.add<StoredVolumes>("StoredVolumes");
    r.add<CubemapController>("CubemapController");
    r.add<CubemapFace>("CubemapFace");
    r.add<ReflectionQuality>("ReflectionQuality");
    r.add<ChangeColors>("ChangeColors");
    r.add<MouseOrbitImproved>("MouseOrbitImproved");
}

} // namespace offroad
