#pragma once

#include "platform/core/engine.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// Keeps the on-screen pedals and steering buttons (the TouchDriveButtons on the
// same HUD object) to the race itself: once the race is won or lost the jeep is
// held by its handbrake, and the buttons would only cover the win panel.
class RaceDriveButtons : public eng::Component {
public:
    static void describe(eng::Fields<RaceDriveButtons>& f);

    void onLateFrame() override;
};

} // namespace offroad
