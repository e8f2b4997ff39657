#pragma once

#include "platform/core/engine.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// Keyboard shortcuts for the race HUD's buttons, for players at a desk: Escape or
// P pauses, C changes the camera, L moves the transfer-case lever. They run the
// same operations the buttons are bound to, so every rule of those holds.
class raceKeys : public eng::Component {
public:
    static void describe(eng::Fields<raceKeys>& f);

    void onFrame() override;
};

} // namespace offroad
