// Hitching the trailer to a jeep's tow ball: reach, the T key and the HUD button,
// unhitching, and what is not offered.
#include "trailer_scene.h"

#include "platform/gui/ui_button.h"
#include "platform/gui/ui_text.h"
#include "platform/physics/wheel_collider.h"
#include "presentation/car_cameras.h"

#include <algorithm>

using namespace offroad;
using namespace offroad::testing;
using eng::Vec3;

namespace {

class Hitching : public TrailerFixture {
protected:
    // Jeep 2 standing on flat ground, facing +z, turned by yaw.
    void standingJeep(float yaw = 0) {
        loadInline(sceneOf(flatGround()));
        ASSERT_TRUE(spawn(1, {0, 0.6f, 0}, yaw));
        run(1.0f);
    }
    void pressT() {
        input().setKey(eng::Key::T, true);
        step(1, 0.02f);
        input().setKey(eng::Key::T, false);
        step(1, 0.02f);
    }
    eng::Object* button() { return hitch->hitchButton.get(); }
    std::string caption() { return hitch->hitchCaption->text; }
    TowBall* ball() { return towBall()->object().getComponent<TowBall>(); }
};

} // namespace

TEST_F(Hitching, TKeyHitchesWithinReachAndUnhitchesAgain) {
    standingJeep();
    ASSERT_TRUE(placeTrailerBehind(0.6f));
    run(0.5f);
    EXPECT_TRUE(button()->activeSelf());
    EXPECT_EQ(caption(), "Hitch");

    pressT();
    EXPECT_TRUE(hitch->isHitched());
    EXPECT_TRUE(control->isConnected);
    EXPECT_EQ(joint->connectedBody.get(), &towBall()->object());
    EXPECT_EQ(ball()->hitched.get(), &hitch->object());
    EXPECT_EQ(caption(), "Unhitch");
    // The coupling is drawn onto the ball instead of jumping, and held there; the
    // trailer stands still on the ball without shaking.
    vehicle->handbrakeInput = 1;
    float fastest = 0, shake = 0;
    eng::Vec3 spin = trailerBody->angularVelocity();
    for (float t = 0; t < 2.5f; t += 0.02f) {
        step(1, 0.02f);
        fastest = std::max(fastest, trailerBody->velocity().magnitude());
        // Over the last second: how much the turn rate changes from step to step.
        if (t > 1.5f) shake = std::max(shake, (trailerBody->angularVelocity() - spin).magnitude());
        spin = trailerBody->angularVelocity();
    }
    EXPECT_LT(joint->anchorGap(), 0.03f);
    EXPECT_LT(fastest, 1.5f);
    EXPECT_LT(trailerBody->velocity().magnitude(), 0.05f);
    EXPECT_LT(shake, 0.05f) << "rad/s from one 0.02 s step to the next";
    vehicle->handbrakeInput = 0;

    pressT();
    EXPECT_FALSE(hitch->isHitched());
    EXPECT_FALSE(control->isConnected);
    EXPECT_FALSE(joint->connectedBody);
    EXPECT_FALSE(ball()->hitched);
    EXPECT_TRUE(button()->activeSelf()) << "still within reach";
    EXPECT_EQ(caption(), "Hitch");
    // Unhitched, the jeep drives away alone.
    pedal(1);
    run(2.0f);
    EXPECT_GT(eng::distance(towBall()->position(), hitch->transform().position()), 3);
    EXPECT_FALSE(button()->activeSelf());
}

TEST_F(Hitching, HudButtonHitchesInTheStoredLanguage) {
    engine().store().setInt("language", 1);
    standingJeep();
    ASSERT_TRUE(placeTrailerBehind(0.3f));
    run(0.2f);
    ASSERT_TRUE(button()->activeSelf());
    EXPECT_EQ(caption(), "Прицепить");
    ASSERT_TRUE(button()->getComponent<eng::UiButton>()->click());
    step(1, 0.02f);
    EXPECT_TRUE(control->isConnected);
    EXPECT_EQ(caption(), "Отцепить");
}

TEST_F(Hitching, NothingIsOfferedOutOfReachTurnedAwayOrOnATakenBall) {
    struct Case {
        const char* what;
        float gap; // m from ball to coupling, in line behind the jeep
        float yaw; // degrees the trailer is turned against the jeep
    } cases[] = {{"1.3 m away", 1.3f, 0}, {"turned 90 degrees", 0.3f, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standingJeep();
        eng::Transform* b = towBall();
        eng::Quat q = jeep->transform().rotation() * eng::Quat::euler(0, c.yaw, 0);
        Vec3 coupling = b->position() - jeep->transform().forward() * c.gap;
        ASSERT_TRUE(placeTrailer(coupling - q * Vec3{0, 0.12f, 2.3f}, q));
        run(0.3f);
        EXPECT_FALSE(button()->activeSelf());
        pressT();
        EXPECT_FALSE(control->isConnected);
        EXPECT_FALSE(joint->connectedBody);
    }

    // Two trailers at one ball: once one is hitched the other is not offered.
    standingJeep();
    ASSERT_TRUE(placeTrailerBehind(0.2f));
    TrailerHitch* first = hitch;
    ASSERT_TRUE(placeTrailer(towBall()->position() - Vec3{0.9f, 0.12f, 2.3f},
                             jeep->transform().rotation()));
    run(0.3f);
    first->Hitch();
    run(0.3f);
    EXPECT_TRUE(first->isHitched());
    EXPECT_EQ(hitch->ballInReach(), nullptr);
    EXPECT_FALSE(button()->activeSelf());
    hitch->Hitch();
    EXPECT_FALSE(control->isConnected);
}

// Hitching makes the race camera that follows the jeep frame the tow from farther back
// and higher up; unhitching, or the trailer going away, gives the framing back. A rig
// following something else is left alone.
TEST_F(Hitching, ChaseCameraFramesTheTowWhileHitchedOnly) {
    standingJeep();
    vehicle->handbrakeInput = 1;
    auto rigFollowing = [&](const char* name, eng::Transform* target) {
        auto* rig = engine().createObject(name)->addComponent<CarCameras>();
        rig->target.reset(target);
        return rig;
    };
    CarCameras* rig = rigFollowing("Camera", &jeep->transform());
    CarCameras* other = rigFollowing("OtherCamera", &engine().createObject("Else")->transform());
    ASSERT_TRUE(placeTrailerBehind(0.3f));
    run(0.5f);
    EXPECT_EQ(rig->towBack(), 0) << "nothing hitched yet";

    struct Step {
        const char* what;
        bool hitched;
    };
    const Step steps[] = {{"hitch", true}, {"unhitch", false}, {"hitch again", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        hitch->ToggleHitch();
        ASSERT_EQ(hitch->isHitched(), s.hitched);
        EXPECT_FLOAT_EQ(rig->towDistance, s.hitched ? hitch->cameraDistance : 0);
        EXPECT_FLOAT_EQ(rig->towHeight, s.hitched ? hitch->cameraHeight : 0);
        run(5.0f);
        EXPECT_NEAR(rig->towBack(), s.hitched ? hitch->cameraDistance : 0, 0.01f);
        EXPECT_NEAR(rig->towUp(), s.hitched ? hitch->cameraHeight : 0, 0.01f);
        EXPECT_EQ(other->towDistance, 0);
    }
    EXPECT_GT(hitch->cameraDistance, 3) << "far enough back to see past the load";

    engine().destroy(trailer);
    run(0.1f);
    EXPECT_EQ(rig->towDistance, 0);
    EXPECT_EQ(rig->towHeight, 0);
}
