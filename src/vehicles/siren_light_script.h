#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// A flashing siren lamp, on an object with a mesh renderer: dark for `stopTime`,
// lit for `lightTime`, and so on, switching at frame boundaries (each phase lasts
// at least its time and at most a frame longer). The lamp always faces `camera`.
class sirenLightScript : public eng::Component {
public:
    static void describe(eng::Fields<sirenLightScript>& f);

    float lightTime = 0.1f;          // seconds lit
    float stopTime = 0.1f;           // seconds dark
    bool isLight = false;            // lit now
    float startTime = 0;             // game time of the last switch, seconds
    eng::Ref<eng::Transform> camera; // what the lamp keeps facing

    void onStart() override;
    void onFrame() override;
};

} // namespace offroad
