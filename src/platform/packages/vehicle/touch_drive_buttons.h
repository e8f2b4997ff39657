#pragma once

#include "platform/core/engine.h"
#include "platform/math/rect.h"

#include <memory>

namespace eng {

template <class C>
class Fields;
class Texture;

// On-screen driving controls for touch screens: gas and brake pedals and two
// steering buttons, drawn on the 480 x 320 GUI canvas (stretched to the screen)
// by the race HUD that carries this component. Every finger counts, and the
// mouse too, so gas and steering can be held at once.
//
// Shown while the stored "isButtons" is 1 or absent; with 0 (tilt steering) only
// the pedals show. While enabled it is the engine's TouchDriveButtons service, which
// the VehicleController reads.
class TouchDriveButtons : public Component {
public:
    static void describe(Fields<TouchDriveButtons>& f);

    std::shared_ptr<Texture> gasTexture;   // null: images/pedal_gas.png
    std::shared_ptr<Texture> brakeTexture; // null: images/pedal_brake.png
    std::shared_ptr<Texture> leftTexture;  // null: images/steer_left.png
    std::shared_ptr<Texture> rightTexture; // null: images/steer_right.png
    // Places on the canvas, GUI units (origin top left).
    Rect gasRect{396, 196, 76, 116};
    Rect brakeRect{312, 216, 68, 96};
    Rect leftRect{8, 228, 84, 84};
    Rect rightRect{100, 228, 84, 84};

    void onEnable() override;
    void onStart() override;
    void onFrame() override;
    void onGui() override;
    void onDisable() override;

    // ---- what the driver holds (read by the vehicle controller)
    float steer() const { return (rightHeld_ ? 1.0f : 0.0f) - (leftHeld_ ? 1.0f : 0.0f); }
    // Gas minus brake: -1..1, the "Vertical" axis' sense.
    float vertical() const { return (gasHeld_ ? 1.0f : 0.0f) - (brakeHeld_ ? 1.0f : 0.0f); }
    bool gasHeld() const { return gasHeld_; }
    bool brakeHeld() const { return brakeHeld_; }
    bool leftHeld() const { return leftHeld_; }
    bool rightHeld() const { return rightHeld_; }
    // The steering buttons show (the stored control scheme is buttons).
    bool steeringShown() const { return steeringShown_; }

    // True when the stored "isButtons" asks for on-screen buttons (1 or absent).
    static bool storedSchemeIsButtons(Engine& engine);

private:
    // The screen pixels the 480 x 320 canvas covers, and canvas units per pixel.
    Rect canvasArea() const;
    Vec2 canvasScale() const;
    void refreshScheme();

    bool gasHeld_ = false, brakeHeld_ = false, leftHeld_ = false, rightHeld_ = false;
    bool steeringShown_ = true;
    float schemeCheckedAt_ = -1e9f; // unscaled time of the last look at the store
};

} // namespace eng
