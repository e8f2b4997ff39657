#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace eng {
template <class C>
class Fields;
class Transform;
} // namespace eng

namespace offroad {

// An orbit around `target` on the showroom camera, after all frame updates while
// enabled: the mouse axes turn it (pitch limited), the wheel zooms, and a line
// cast from the target pulls the camera in front of whatever stands between.
// Keeps its angles and distance while disabled.
class MouseOrbitImproved : public eng::Component {
public:
    static void describe(eng::Fields<MouseOrbitImproved>& f);

    eng::Ref<eng::Transform> target; // object to orbit
    float distance = 5;              // current distance from the target, metres
    float xSpeed = 120;              // yaw speed factor
    float ySpeed = 120;              // pitch speed factor
    float yMinLimit = -20;           // lowest pitch, degrees
    float yMaxLimit = 80;            // highest pitch, degrees
    float distanceMin = 0.5f;        // shortest distance, metres
    float distanceMax = 15;          // longest distance, metres

    void onStart() override;
    void onLateFrame() override;

    // Wraps once by 360 below -360 or above 360, then clamps to [min, max] (degrees).
    static float ClampAngle(float angle, float min, float max);

    float yaw() const { return x; }
    float pitch() const { return y; }

private:
    float x = 0; // yaw, degrees
    float y = 0; // pitch, degrees
};

} // namespace offroad
