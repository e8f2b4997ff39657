#pragma once

#include "platform/core/engine.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
class BallJoint;
class UiText;
} // namespace eng

namespace offroad {

class TrailerControl;
class CarCameras;

// The tow ball at the back of a player's jeep: the point a trailer's coupling hitches
// to. One trailer at a time.
class TowBall : public eng::Component {
public:
    static void describe(eng::Fields<TowBall>& f);

    eng::Ref<eng::Object> hitched; // the coupling on this ball, or empty
};

// A trailer's coupling: when a jeep's free tow ball is within `reach` of it, the T key
// or the HUD button hitches the trailer (a ball joint on the coupling holds the ball,
// and the trailer's isConnected is set); the same unhitches it. The button shows
// only while there is something to hitch or unhitch.
class TrailerHitch : public eng::Component {
public:
    static void describe(eng::Fields<TrailerHitch>& f);

    eng::Ref<TrailerControl> trailer;   // told whether it is connected
    eng::Ref<eng::BallJoint> joint;     // on the coupling; its connectedBody is the ball
    float reach = 1.0f;                 // m between ball and coupling for hitching
    eng::Ref<eng::Object> hitchButton;  // HUD button, shown while it can act
    eng::Ref<eng::UiText> hitchCaption; // the button's caption
    std::vector<std::string> hitchText{"Hitch", "Прицепить"}; // English, Russian
    std::vector<std::string> unhitchText{"Unhitch", "Отцепить"};
    // Metres the race camera following the towing jeep pulls back and rises while
    // hitched, to see over the load and down the road past it.
    float cameraDistance = 4.5f;
    float cameraHeight = 1.5f;

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    // Hitches to the nearest free tow ball within reach, if the jeep faces along the
    // trailer closely enough for the joint's turn limit.
    void Hitch();
    void Unhitch();
    // Unhitches when hitched, hitches otherwise (the T key and the HUD button).
    void ToggleHitch();

    bool isHitched() const;
    // The nearest free tow ball that Hitch would take, or nullptr.
    TowBall* ballInReach() const;

private:
    void showButton();
    void frameTowing(TowBall& b);
    eng::Ref<TowBall> ball_;      // the ball hitched to
    eng::Ref<CarCameras> camera_; // the race camera framing the tow, while hitched
    // The scene's tow balls as last found: looked for again only when one was made or
    // went, since walking the whole scene every frame costs more than a location's physics.
    const std::vector<eng::Ref<TowBall>>& balls() const;
    mutable std::vector<eng::Ref<TowBall>> balls_;
    mutable size_t ballsMade_ = static_cast<size_t>(-1);
};

} // namespace offroad
