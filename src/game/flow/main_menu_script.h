#pragma once

#include "platform/core/engine.h"
#include "platform/gui/gui_style.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// The main menu, the first scene of the game: three picture buttons on the
// 480 x 320 GUI canvas. Quick race shows the loading overlay and loads the
// garage, career mode is a picture only, exit ends the game.
class mainMenuScript : public eng::Component {
public:
    static void describe(eng::Fields<mainMenuScript>& f);

    eng::GuiStyle careerModeButton;      // look of the career mode button (its picture)
    eng::GuiStyle quickRaceButton;       // look of the quick race button
    eng::GuiStyle exitButton;            // look of the exit button
    eng::Ref<eng::Object> loadingEffect; // overlay, inactive until quick race is pressed

    void onGui() override;

private:
    // Maps the screenWidth x screenHeight canvas onto the whole screen (stretched).
    void AutoResize(float screenWidth, float screenHeight);
};

} // namespace offroad
