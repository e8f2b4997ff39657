#pragma once

#include "platform/core/engine.h"

namespace eng {

template <class C>
class Fields;

// The vehicle-physics package's controller on the player's jeep root: engine,
// gearbox, four-wheel drive, brakes and steering on the jeep's wheel colliders,
// driven by the player's input.
//
// The game sets three values: canControl (false: the driver's input is ignored
// and the jeep coasts), handbrakeInput (0 to 1; 1 holds the jeep) and
// lowRangeMultiplier (1 high range, 2 low range: twice the torque at the wheels
// and half the top speed in each gear).
class VehicleController : public Component {
public:
    static void describe(Fields<VehicleController>& f);

    bool canControl = true;
    float handbrakeInput = 0;
    float lowRangeMultiplier = 1;
};

} // namespace eng
