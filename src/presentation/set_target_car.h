#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

namespace eng {
template <class C>
class Fields;
class Camera;
} // namespace eng

namespace offroad {

// Aims the follow camera on its own object, once before the first frame, at
// the jeep the player chose: entry "carIndex" of `cars` (entry 0 when the
// store has no such key).
class setTargetCar : public eng::Component {
public:
    static void describe(eng::Fields<setTargetCar>& f);

    std::vector<eng::Ref<eng::Object>> cars; // one per jeep, in jeep-index order

    void onStart() override;
};

// Aims a follow camera at its designer-chosen entry of `cars`, once before the
// first frame, but only once a jeep has ever been chosen (the store has
// "carIndex"); otherwise the camera keeps the target the scene gave it.
class selectCarScript : public eng::Component {
public:
    static void describe(eng::Fields<selectCarScript>& f);

    std::vector<eng::Ref<eng::Object>> cars; // one per jeep
    eng::Ref<eng::Camera> camera;            // a camera whose object carries a followTargetCar
    int carIndex = 0;                        // the entry of `cars` to follow

    void onStart() override;
};

} // namespace offroad
