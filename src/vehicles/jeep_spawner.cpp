/*
 * On start, turns the stored choice into a valid index, instantiates that prefab at this object's
 * transform, then points the camera object's components at the new jeep. The cameras need the
 * jeep's transform, so a prefab that fails to load ends the start before they are touched. A
 * missing camera object ends it later, with the jeep already placed.
 */
#include "vehicles/jeep_spawner.h"

#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/data/object_builder.h"
#include "platform/packages/orbit/orbit_drag_camera.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "presentation/car_cameras.h"
#include "vehicles/jeep_resources.h"

namespace offroad {

void JeepSpawner::describe(eng::Fields<JeepSpawner>& f) {
    f.field("cameraObject", &JeepSpawner::cameraObject)
        .field("giveControl", &JeepSpawner::giveControl);
}

int JeepSpawner::jeepIndexFor(int stored) {
    if (stored >= 0 && stored < kJeepCount) return stored;
    eng::Log::warning("stored carIndex " + std::to_string(stored) +
                      " is not a jeep from 0 to 4; taking the first jeep");
    return 0;
}

void JeepSpawner::onStart() {
    eng::Engine& e = engine();
    // Without a store the index is 0, which is in range, so the first jeep is taken with no
    // warning.
    int index = jeepIndexFor(e.hasStore() ? e.store().getInt("carIndex") : 0);
    const eng::Prefab* prefab = eng::loadPrefab(jeepPrefabPath(index));
    if (!prefab) return; // logged by the loader
    jeep_.reset(eng::instantiate(e, *prefab, transform().position(), transform().rotation()));
    eng::Object* jeep = jeep_.get();
    if (!jeep) return;
    if (auto* v = jeep->getComponent<eng::VehicleController>()) v->canControl = giveControl;

    eng::Object* cam = e.find(cameraObject);
    if (!cam) {
        eng::Log::warning("test drive: no camera object '" + cameraObject + "'");
        return;
    }
    // The camera starts 7 m behind the jeep and 2.5 m up: for a jeep at the origin facing +z that
    // is (0, 2.5, -7).
    cam->transform().setPosition(jeep->transform().position() - jeep->transform().forward() * 7.0f +
                                 eng::Vec3{0, 2.5f, 0});
    if (auto* rig = cam->getComponent<CarCameras>()) {
        rig->target.reset(&jeep->transform());
        rig->SetCamera(0); // the rig may have started already: follow the new target now
    }
    if (auto* orbit = cam->getComponent<eng::OrbitDragCamera>())
        orbit->target.reset(&jeep->transform());
}

} // namespace offroad
