/*
 * Registers the chase-view settings by name; CarCameras::SetCamera copies them in mode 0.
 */
#include "presentation/camera_setup.h"

#include "platform/data/fields.h"

namespace offroad {

void CameraSetup::describe(eng::Fields<CameraSetup>& f) {
    f.field("distance", &CameraSetup::distance).field("height", &CameraSetup::height);
}

} // namespace offroad
