#include "presentation/set_target_car.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/render/camera.h"
#include "presentation/follow_target_car.h"

#include <string>

namespace offroad {

namespace {

// The stored index of the jeep the player chose in the garage.
const std::string kCarIndexKey = "carIndex";

// Points the camera at entry `index` of `cars`. A stored index outside the list
// (a store from another build) or an entry the scene left empty changes nothing.
void aim(eng::Object* cameraObject, const std::vector<eng::Ref<eng::Object>>& cars, int index) {
    auto* follow = cameraObject ? cameraObject->getComponent<followTargetCar>() : nullptr;
    if (!follow || index < 0 || index >= int(cars.size()) || !cars[size_t(index)]) return;
    follow->target.reset(&cars[size_t(index)]->transform());
}

} // namespace

void setTargetCar::describe(eng::Fields<setTargetCar>& f) {
    f.field("cars", &setTargetCar::cars);
}

void setTargetCar::onStart() {
    eng::KeyValueStore& store = engine().store();
    int index = store.hasKey(kCarIndexKey) ? store.getInt(kCarIndexKey) : 0;
    aim(&object(), cars, index);
}

void selectCarScript::describe(eng::Fields<selectCarScript>& f) {
    f.field("cars", &selectCarScript::cars)
        .field("camera", &selectCarScript::camera)
        .field("carIndex", &selectCarScript::carIndex);
}

void selectCarScript::onStart() {
    if (!engine().store().hasKey(kCarIndexKey)) return;
    aim(camera ? &camera->object() : nullptr, cars, carIndex);
}

} // namespace offroad
