#include "game/flow/turntable_driver.h"

#include "game/flow/change_car_script.h"
#include "platform/data/fields.h"

namespace offroad {

void turntableDriver::describe(eng::Fields<turntableDriver>& f) {
    f.field("garage", &turntableDriver::garage)
        .field("callsPerSecond", &turntableDriver::callsPerSecond)
        .range(0, 1000); // the calls owed are counted in an int
}

void turntableDriver::onStart() {
    if (!garage) garage.reset(object().getComponent<changeCarScript>());
}

void turntableDriver::onFrame() {
    if (!garage) return;
    owed_ += callsPerSecond * time().deltaTime;
    // A long frame catches up, but never by more than a quarter turn.
    int calls = std::min(static_cast<int>(owed_), 90);
    owed_ -= static_cast<float>(static_cast<int>(owed_));
    for (int i = 0; i < calls; ++i)
        garage->RotateCar();
}

} // namespace offroad
