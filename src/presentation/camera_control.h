#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// Switches between a list of cameras with the C key: after each press exactly
// one of them is enabled, the next in the list, wrapping from the last to the
// first. Before the first press the cameras keep the states the scene gave them.
class cameraControl : public eng::Component {
public:
    static void describe(eng::Fields<cameraControl>& f);

    int camNumber = 0;                          // index of the enabled camera
    std::vector<eng::Ref<eng::Object>> cameras; // objects carrying a camera each

    void onFrame() override;

    // Enables the next camera of the list and disables the others.
    void ChangeCamera();
};

} // namespace offroad
