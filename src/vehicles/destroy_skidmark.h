#pragma once

#include "platform/core/component.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// On a skid-mark object: destroys the whole object at the first physics step
// after it has lived `lifeTime` seconds of game time (so never while the game
// is paused).
class destroySkidmark : public eng::Component {
public:
    static void describe(eng::Fields<destroySkidmark>& f);

    float lifeTime = 1; // seconds

    void onStart() override;
    void onPhysicsStep() override;

private:
    float startTime = 0; // game time of the first frame, seconds
};

} // namespace offroad
