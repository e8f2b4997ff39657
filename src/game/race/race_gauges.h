#pragma once

#include "platform/core/engine.h"
#include "platform/gui/gui_style.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
class Texture;
} // namespace eng

namespace offroad {

class mainSceneScript;

// The race HUD's readouts in the lower middle of the 480 x 320 canvas, between
// the steering buttons and the pedals: the jeep's speed in km/h and a damage bar
// from its hit points, green when whole, turning yellow towards the hit points at
// which it smokes, red below them, empty once wrecked. The race controller is on
// the HUD's parent.
class RaceGauges : public eng::Component {
public:
    static void describe(eng::Fields<RaceGauges>& f);

    using Texts = std::vector<std::string>; // one text per language: English, Russian

    Texts speedUnit;          // "km/h"
    eng::GuiStyle speedStyle; // the speed's text
    eng::Rect speedRect{196, 262, 104, 26};
    eng::Rect damageRect{206, 292, 84, 10};
    eng::Color damageBack{0, 0, 0, 0.55f};
    eng::Color whole{0.25f, 0.85f, 0.3f, 1};  // full hit points
    eng::Color worn{0.95f, 0.8f, 0.2f, 1};    // just above smoking
    eng::Color smoking{0.9f, 0.2f, 0.15f, 1}; // below the smoke threshold

    // ---- state (tests read these)
    int shownSpeed = 0;    // km/h, whole, never negative
    float damageShare = 1; // 0 wrecked .. 1 whole
    eng::Color damageColor;

    void onStart() override;
    void onLateFrame() override;
    void onGui() override;

    // The bar's share and colour for `hitPoints` of `fullHitPoints`.
    void measure(float hitPoints, float fullHitPoints);

private:
    void AutoResize(float screenWidth, float screenHeight);

    eng::Ref<mainSceneScript> race_;
    std::shared_ptr<eng::Texture> white_;
    std::string unit_;
    float fullHitPoints_ = 1000;
};

} // namespace offroad
