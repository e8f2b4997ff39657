#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vec3.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// A smoothed chase camera behind one car, for scenes whose jeeps stand in
// advance. After all frame updates it swings towards the car's heading and
// towards its height, each at its own speed, stays `distance` behind it and
// looks at the car's origin. Does nothing while `target` is empty.
class followTargetCar : public eng::Component {
public:
    static void describe(eng::Fields<followTargetCar>& f);

    eng::Ref<eng::Transform>
        target;              // the car followed; set by setTargetCar, selectCarScript or the scene
    float distance = 4;      // metres behind the car, horizontally
    float height = 1.5f;     // metres above the car's origin
    float heightDamping = 2; // speed factor of the height smoothing, 1/s
    float rotationDamping = 3; // speed factor of the heading smoothing, 1/s

    void onLateFrame() override;

    // The camera position computed in the last after-update step.
    eng::Vec3 lastPosition() const { return pos; }

private:
    eng::Vec3 pos;
};

} // namespace offroad
