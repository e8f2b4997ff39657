#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

class CarCameras;

// Test-drive helper: each press of C switches the camera rig to its next mode,
// 0 to modeCount - 1 and round again. The rig starts in mode 0.
class cameraModeKey : public eng::Component {
public:
    static void describe(eng::Fields<cameraModeKey>& f);

    eng::Ref<CarCameras> rig; // the rig to drive; empty: the one on this object, else the scene's
    int modeCount = 6;        // modes in the cycle ("external" to "lateral")

    void onStart() override;
    void onFrame() override;

    // The mode the last press chose.
    int mode() const { return mode_; }

private:
    int mode_ = 0;
};

} // namespace offroad
