/*
 * Links a trailer's coupling to a jeep's tow ball and keeps the HUD button in step with that link.
 * Each frame handles the T key first and then refreshes the button, so its caption already shows
 * the new state. Hitching picks a ball through ballInReach, records the link on both the ball and
 * the coupling, ties the joint to the ball and widens the camera that follows the jeep; unhitching
 * undoes each of these. The reference to the held ball is what decides whether the trailer counts
 * as hitched.
 */
#include "vehicles/tow_hitch.h"

#include "platform/core/key_value_store.h"
#include "platform/data/fields.h"
#include "platform/gui/ui_text.h"
#include "platform/input/input.h"
#include "platform/physics/ball_joint.h"
#include "platform/physics/rigid_body.h"
#include "presentation/car_cameras.h"
#include "vehicles/trailer_control.h"

#include <algorithm>
#include <cmath>

namespace offroad {

namespace {

// Degrees inside the joint's turn limit that a jeep must face along the trailer, so
// that hitching never starts against the limit.
constexpr float kLimitMargin = 5.0f;

// Any language index outside the list, negative ones included, falls back to the first text: with
// two texts, index 2 gives the first. The empty string is static because the function returns a
// reference, which must outlive the call.
const std::string& textFor(const std::vector<std::string>& texts, int language) {
    static const std::string none;
    if (texts.empty()) return none;
    return language >= 0 && static_cast<size_t>(language) < texts.size() ? texts[language]
                                                                         : texts.front();
}

} // namespace

void TowBall::describe(eng::Fields<TowBall>& f) {
    f.field("hitched", &TowBall::hitched);
}

void TrailerHitch::describe(eng::Fields<TrailerHitch>& f) {
    using C = TrailerHitch;
    f.field("trailer", &C::trailer)
        .field("joint", &C::joint)
        .field("reach", &C::reach)
        .field("hitchButton", &C::hitchButton)
        .field("hitchCaption", &C::hitchCaption)
        .field("hitchText", &C::hitchText)
        .field("unhitchText", &C::unhitchText)
        .field("cameraDistance", &C::cameraDistance)
        .field("cameraHeight", &C::cameraHeight);
    f.operation("Hitch", &C::Hitch)
        .operation("Unhitch", &C::Unhitch)
        .operation("ToggleHitch", &C::ToggleHitch);
}

void TrailerHitch::onStart() {
    // References set in the scene win; only unset ones are looked up, the joint on this object and
    // the trailer at or above it.
    if (!joint) joint.reset(object().getComponent<eng::BallJoint>());
    if (!trailer) trailer.reset(object().getComponentInParent<TrailerControl>());
    showButton();
}

void TrailerHitch::onFrame() {
    const eng::Input* input = eng::Input::of(engine());
    if (input && input->keyDown(eng::Key::T)) ToggleHitch();
    showButton();
}

void TrailerHitch::onDestroy() {
    // A trailer that goes while hitched leaves the camera's framing as it found it.
    Unhitch();
}

bool TrailerHitch::isHitched() const {
    return ball_.get() != nullptr;
}

const std::vector<eng::Ref<TowBall>>& TrailerHitch::balls() const {
    const bool lost =
        std::any_of(balls_.begin(), balls_.end(), [](const eng::Ref<TowBall>& b) { return !b; });
    // The count starts at the largest size_t value, so the first call searches even though an
    // empty list has no lost reference.
    if (lost || engine().componentsMade<TowBall>() != ballsMade_) {
        balls_.clear();
        for (TowBall* b : engine().findComponents<TowBall>(true))
            balls_.emplace_back(b);
        ballsMade_ = engine().componentsMade<TowBall>();
    }
    return balls_;
}

TowBall* TrailerHitch::ballInReach() const {
    const eng::RigidBody* own = object().getComponentInParent<eng::RigidBody>();
    const eng::Vec3 at = transform().position();
    const eng::Vec3 heading = transform().forward();
    // With a turn limit of 60 degrees, a ball is accepted up to 55 degrees off the coupling's
    // heading.
    float limit = joint ? joint->angularLimit.y - kLimitMargin : 90.0f;
    TowBall* best = nullptr;
    float bestDistance = reach;
    for (const eng::Ref<TowBall>& ref : balls()) {
        TowBall* b = ref.get();
        if (!b || b->isDestroyed() || !b->object().activeInHierarchy()) continue;
        // Skips balls already taken and those on the coupling's own rigid body.
        if (b->hitched || b->object().getComponentInParent<eng::RigidBody>() == own) continue;
        float d = (b->transform().position() - at).magnitude();
        // The best distance starts at reach, so it serves as the range limit too. With a reach of
        // 1, balls at 1.2, 0.8 and 0.5 m are rejected, taken and then replaced by the nearest.
        if (d > bestDistance) continue;
        if (eng::angleBetween(heading, b->transform().forward()) > limit) continue;
        best = b;
        bestDistance = d;
    }
    return best;
}

void TrailerHitch::Hitch() {
    if (isHitched() || !joint) return;
    TowBall* b = ballInReach();
    if (!b) return;
    ball_.reset(b);
    // Marks the ball as taken, which makes ballInReach pass over it for other couplings.
    b->hitched.reset(&object());
    joint->connectedBody.reset(&b->object());
    joint->connectedAnchor = eng::Vec3{};
    if (trailer) trailer->isConnected = true;
    frameTowing(*b);
}

void TrailerHitch::frameTowing(TowBall& b) {
    // The race camera whose target is the ball's jeep, or one of its parents.
    for (CarCameras* rig : engine().findComponents<CarCameras>()) {
        const eng::Transform* jeep = rig->target.get();
        if (!jeep) continue;
        // Climbs from the ball through its parents, since the camera may target any of them. If no
        // camera matches, camera_ stays as it was and no framing changes.
        for (const eng::Transform* t = &b.transform(); t; t = t->parent()) {
            if (t != jeep) continue;
            rig->towDistance = cameraDistance;
            rig->towHeight = cameraHeight;
            camera_.reset(rig);
            return;
        }
    }
}

void TrailerHitch::Unhitch() {
    // Every reference is tested before use, so this may run with nothing hitched, as it can from
    // onDestroy.
    if (TowBall* b = ball_.get()) b->hitched.reset();
    ball_.reset();
    if (joint) joint->connectedBody.reset();
    if (trailer) trailer->isConnected = false;
    if (CarCameras* rig = camera_.get()) {
        rig->towDistance = 0;
        rig->towHeight = 0;
    }
    camera_.reset();
}

void TrailerHitch::ToggleHitch() {
    if (isHitched())
        Unhitch();
    else
        Hitch();
}

void TrailerHitch::showButton() {
    bool hitched = isHitched();
    // While hitched the ball search is skipped, and the button stays available for unhitching.
    bool show = hitched || ballInReach() != nullptr;
    if (hitchButton && hitchButton->activeSelf() != show) hitchButton->setActive(show);
    if (show && hitchCaption) {
        int language = engine().store().getInt("language");
        hitchCaption->setText(textFor(hitched ? unhitchText : hitchText, language));
    }
}

} // namespace offroad
