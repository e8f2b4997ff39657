/*
 * Sets the drive buttons' enabled state in each late frame from the race's isGameOver and the map
 * looked up once at start. It writes only on a change.
 */
#include "game/race/race_drive_buttons.h"

#include "game/race/main_scene_script.h"
#include "platform/data/fields.h"
#include "platform/packages/vehicle/touch_drive_buttons.h"
#include "presentation/mini_map_camera_control.h"

namespace offroad {

void RaceDriveButtons::describe(eng::Fields<RaceDriveButtons>&) {}

void RaceDriveButtons::onStart() {
    map_.reset(engine().findComponent<miniMapCameraControl>(true));
}

void RaceDriveButtons::onLateFrame() {
    // The race controller is on the HUD's parent, the race objects' root.
    const auto* race = object().getComponentInParent<mainSceneScript>();
    auto* buttons = object().getComponent<eng::TouchDriveButtons>();
    if (!race || !buttons) return;
    // In a scene without a map, map_ is null and only the end of the race hides the buttons.
    const bool mapShown = map_ && map_->mapShown();
    const bool wanted = !race->isGameOver && !mapShown;
    if (buttons->enabled() != wanted) buttons->setEnabled(wanted);
}

} // namespace offroad
