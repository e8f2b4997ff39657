/*
 * Feeds mouse positions, buttons and scroll to an orbiting camera step by step and measures where
 * it ends up around a target that stands still. The camera starts disabled, so each test enables
 * it and runs a step before giving input. Input set between steps is read by the next one, and
 * extra steps at the end let the motion settle before anything is measured.
 */
#include "platform/input/input_state.h"
#include "platform/packages/orbit/orbit_drag_camera.h"
#include "support/scene_fixture.h"

using namespace offroad::testing;
using eng::OrbitDragCamera;
using eng::Vec3;

namespace {

class OrbitFixture : public SceneFixture {
protected:
    OrbitFixture() {
        // Uses the engine's own input service if there is one and otherwise registers the
        // fixture's, so the tests write to the same object the camera can look up.
        input = eng::Input::of(engine());
        if (!input) {
            input = &ownInput;
            engine().setService<eng::Input>(&ownInput);
        }
        loadInline(R"({"objects": [
            {"name": "Jeep", "position": [10, 0, 0]},
            {"name": "Cam", "position": [10, 3, -8],
             "components": [{"class": "OrbitDragCamera", "enabled": false, "fields": {"target": "Jeep"}}]}
        ]})");
        cam = find("Cam")->getComponent<OrbitDragCamera>();
    }
    float distanceToFocus() const {
        // The focus is the Jeep's position raised by targetHeight. The Jeep's x and z are repeated
        // here, so moving it in the scene means changing this too.
        return eng::distance(cam->transform().position(), Vec3{10, cam->targetHeight, 0});
    }
    eng::InputState ownInput;
    eng::Input* input = nullptr;
    OrbitDragCamera* cam = nullptr;
};

} // namespace

TEST_F(OrbitFixture, StartsWhereTheCameraIsSoEnablingNeverJumps) {
    Vec3 before = cam->transform().position();
    cam->setEnabled(true);
    step(1);
    EXPECT_LT(eng::distance(cam->transform().position(), before), 0.05f);
}

TEST_F(OrbitFixture, DraggingOrbitsAroundTheTargetAtTheSameDistance) {
    cam->setEnabled(true);
    step(1);
    float d0 = distanceToFocus();
    input->setMousePosition({100, 100});
    // The press gets a step of its own before the mouse moves, which gives the drag a starting
    // point at (100, 100).
    input->setMouseButton(0, true);
    step(1);
    for (int i = 0; i < 30; ++i) {
        input->setMousePosition({100.0f + 10 * (i + 1), 100});
        step(1);
    }
    input->setMouseButton(0, false);
    step(60);
    // The factors cancel to 90. The camera starts straight behind the Jeep, at the same x, so the
    // turn is counted from 0.
    EXPECT_NEAR(cam->yaw(), 90.0f * 0.3f / 0.3f * 1.0f, 1.0f); // 300 px × 0.3 degrees per pixel
    EXPECT_NEAR(distanceToFocus(), d0, 0.1f);
    // The camera looks at the focus point.
    Vec3 toFocus = (Vec3{10, cam->targetHeight, 0} - cam->transform().position()).normalized();
    // A dot product above 0.999 allows about 2.5 degrees between the view direction and the focus.
    EXPECT_GT(cam->transform().forward().dot(toFocus), 0.999f);
}

TEST_F(OrbitFixture, ScrollZoomsWithinItsLimits) {
    cam->setEnabled(true);
    step(1);
    // Forty notches are meant to run well past the limit, so this checks the clamp and not the
    // zoom per notch. The second loop then has to cross the whole range the other way.
    for (int i = 0; i < 40; ++i) {
        input->addScroll(1);
        step(1);
    }
    step(120);
    EXPECT_NEAR(distanceToFocus(), cam->minDistance, 0.05f);
    for (int i = 0; i < 40; ++i) {
        input->addScroll(-1);
        step(1);
    }
    step(120);
    EXPECT_NEAR(distanceToFocus(), cam->maxDistance, 0.05f);
}
