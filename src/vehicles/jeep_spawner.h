#pragma once

#include "platform/core/engine.h"

#include <string>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// The test drive's start: creates the jeep the player chose in the garage (the
// stored "carIndex", 0 to 4; anything else takes jeep 1 with a warning) at this
// object's place, hands it to the camera rig on `cameraObject` and lets the
// player drive.
class JeepSpawner : public eng::Component {
public:
    static void describe(eng::Fields<JeepSpawner>& f);

    static constexpr int kJeepCount = 5;

    std::string cameraObject = "MainCamera"; // carries CarCameras (and an OrbitDragCamera)
    bool giveControl = true;                 // switch the jeep's controls on at once

    void onStart() override;

    eng::Object* jeep() const { return jeep_.get(); }
    // The jeep index to create for a stored value.
    static int jeepIndexFor(int stored);

private:
    eng::Ref<eng::Object> jeep_;
};

} // namespace offroad
