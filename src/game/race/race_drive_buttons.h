#pragma once

#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

class miniMapCameraControl;

// Keeps the on-screen pedals and steering buttons (the TouchDriveButtons on the
// same HUD object) to the race itself: once the race is won or lost the jeep is
// held by its handbrake, and the buttons would only cover the win panel. While
// the location's map is shown (the game paused) they are hidden too, so they do
// not lie over the map.
class RaceDriveButtons : public eng::Component {
public:
    static void describe(eng::Fields<RaceDriveButtons>& f);

    void onStart() override;
    void onLateFrame() override;

private:
    eng::Ref<miniMapCameraControl> map_; // the scene's map, if it has one
};

} // namespace offroad
