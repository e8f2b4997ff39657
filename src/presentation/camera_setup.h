#pragma once

#include "platform/core/component.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// Per-jeep settings of the default chase view, on the root object of each jeep
// model. The camera rig reads them when it enters its "external" mode.
class CameraSetup : public eng::Component {
public:
    static void describe(eng::Fields<CameraSetup>& f);

    float distance = 7;  // metres the chase view starts from; also the orbit's starting distance
    float height = 1.8f; // metres of the chase camera above the jeep's origin
};

} // namespace offroad
