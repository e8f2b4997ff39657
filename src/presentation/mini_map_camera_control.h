#pragma once

#include "platform/core/component.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// On a location's map camera: its view is a square in the middle of the screen,
// shown and hidden with the M key (or the HUD's map button). While the map is
// shown the game is paused (time scale 0); hiding it sets the time scale to 1.
// The square is placed once, from the screen size before the first frame, in the
// height below the screen's top inset (the advert banner, which a race keeps from
// the garage).
class miniMapCameraControl : public eng::Component {
public:
    static void describe(eng::Fields<miniMapCameraControl>& f);

    float screenWidth = 0;  // pixels, taken once before the first frame
    float screenHeight = 0; // pixels, taken once before the first frame

    void onStart() override;
    void onFrame() override;

    // Shows or hides the map, as the M key does (the HUD's map button).
    void OnMapClick();

    bool mapShown() const { return isMapDisplay; }

private:
    // The toggle step: a press of M shows or hides the map.
    void miniMapDisplay();

    bool isMapDisplay = false;
};

} // namespace offroad
