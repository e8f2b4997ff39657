#pragma once

#include "platform/core/engine.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

class changeCarScript;

// Turns the garage's turntable slowly: calls the garage's RotateCar (1 degree a
// call) `callsPerSecond` times per second of game time.
class turntableDriver : public eng::Component {
public:
    static void describe(eng::Fields<turntableDriver>& f);

    eng::Ref<changeCarScript> garage; // none: the garage on this object
    float callsPerSecond = 12;        // degrees per second, as each call turns 1 degree

    void onStart() override;
    void onFrame() override;

private:
    float owed_ = 0; // calls due and not yet made
};

} // namespace offroad
