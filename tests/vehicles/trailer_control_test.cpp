// The trailer's own rules: mass and centre of mass at start-up, brakes from the
// player's input, grip from speed and sliding, and the support leg's steps.
#include "trailer_scene.h"

#include "platform/physics/wheel_collider.h"
#include "platform/render/screen.h"

using namespace offroad;
using namespace offroad::testing;
using eng::Vec3;

namespace {

class Trailer : public TrailerFixture {
protected:
    // Sets jeep and trailer rolling along the jeep's forward at `kmh` with no input.
    void roll(float kmh) {
        pedal(0);
        for (eng::RigidBody* b : {body, trailerBody})
            b->setVelocity(jeep->transform().forward() * (kmh / 3.6f));
        run(0.5f);
    }
    void expectBrakes(float torque) {
        for (auto& w : control->wColAll)
            EXPECT_EQ(w->brakeTorque, torque) << w->object().name();
    }
};

bool sameCurve(const eng::WheelFrictionCurve& a, const eng::WheelFrictionCurve& b) {
    return a.extremumSlip == b.extremumSlip && a.extremumValue == b.extremumValue &&
           a.asymptoteSlip == b.asymptoteSlip && a.asymptoteValue == b.asymptoteValue &&
           a.stiffness == b.stiffness;
}

} // namespace

TEST_F(Trailer, StartUpSetsMassCentreOfMassAndCurves) {
    loadInline(sceneOf(flatGround()));
    ASSERT_TRUE(placeTrailer({0, 0.4f, 0}, eng::Quat::identity()));
    step(1, 0.02f);
    EXPECT_EQ(trailerBody->mass, control->trailerMass + control->cargoMass);
    EXPECT_EQ(trailerBody->centerOfMass(), control->COM->localPosition());
    EXPECT_EQ(eng::Screen::of(engine())->sleepTimeout, 0);
    // The mass is set once: a later load changes nothing until the scene loads again.
    control->cargoMass += 300;
    run(0.5f);
    EXPECT_EQ(trailerBody->mass, control->trailerMass + control->cargoMass - 300);

    control->SetupWheelFrictionCurve();
    const eng::WheelFrictionCurve start{1, 300, 2, 150, 1};
    EXPECT_TRUE(sameCurve(control->forwardCurve(), start));
    EXPECT_TRUE(sameCurve(control->sidewaysCurve(), start));
    // Every physics step hands both curves to every wheel; slips and stiffness stay.
    run(0.1f);
    for (auto& w : control->wColAll) {
        EXPECT_TRUE(sameCurve(w->forwardFriction, control->forwardCurve()));
        EXPECT_TRUE(sameCurve(w->sidewaysFriction, control->sidewaysCurve()));
        EXPECT_EQ(w->sidewaysFriction.extremumSlip, 1);
        EXPECT_EQ(w->sidewaysFriction.asymptoteSlip, 2);
        EXPECT_EQ(w->sidewaysFriction.stiffness, 1);
    }
}

TEST_F(Trailer, BrakesWithTheInputThatOpposesTheRollingAndKeepItOnceUnhitched) {
    loadInline(sceneOf(flatGround()));
    ASSERT_TRUE(hitchedPair(1, {0, 0.6f, 0}));
    control->maxBrake = 5000;
    control->minBrake = 50;
    struct Case {
        float kmh, input, brake;
    } cases[] = {
        {20, -0.2f, 5000}, {20, 0.2f, 50}, {20, 0, 50}, {-20, 0.2f, 5000}, {-20, -0.2f, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kmh) + " km/h, input " + std::to_string(c.input));
        roll(c.kmh);
        ASSERT_GT(control->carSpeedKPH * c.kmh / std::fabs(c.kmh), 10) << "rolling that way";
        pedal(c.input);
        step(1, 0.02f);
        EXPECT_EQ(control->inputTorque, c.input);
        expectBrakes(c.brake);
    }

    // Hard on the brakes, then unhitched and the pedal released: the last demand stays,
    // and the trailer brakes in full at every step that finds it rolling forward (a
    // locked wheel reads as standing, and gets the light drag for that step).
    roll(20);
    pedal(-1);
    step(1, 0.02f);
    hitch->Unhitch();
    pedal(0);
    int rolling = 0;
    for (int i = 0; i < 10; ++i) {
        step(1, 0.02f);
        ASSERT_FALSE(control->isConnected);
        EXPECT_EQ(control->inputTorque, -1);
        if (control->carSpeedKPH > 0) {
            ++rolling;
            expectBrakes(5000);
        }
    }
    EXPECT_GT(rolling, 0);
}

TEST(TrailerGrip, CurveValuesFollowSpeedSlidingAndInput) {
    TrailerControl t; // the default thresholds: 300 / 100 both ways
    struct Case {
        const char* what;
        Vec3 v; // local velocity, m/s
        float kmh, input;
        float sideExt, sideAsym, fwdExt, fwdAsym;
    } cases[] = {
        {"10 km/h straight", {0, 0, 2.78f}, 10, 0, 250, 125, 300, 150},
        {"10 km/h backwards", {0, 0, -2.78f}, -10, 0, 250, 125, 300, 150},
        {"standing", {0, 0, 0}, 0, 0, 2500, 1250, 2500, 1250},
        {"standing, pedal pressed", {0, 0, 0}, 0, 0.5f, 2500, 1250, 300, 150},
        {"sliding 3 m/s at 20 km/h", {3, 0, 5.56f}, 20, 0.5f, 291, 145.5f, 291, 145.5f},
        {"slow but sliding 1.5 m/s", {1.5f, 0, 2}, 7, 0, 297.75f, 148.875f, 297.75f, 148.875f},
        {"sliding 20 m/s: the floors", {20, 0, 5}, 30, 0, 100, 50, 100, 50},
        {"just below 15 km/h", {0, 0, 4.1f}, 14.9f, 0, 2500 / 14.9f, 1250 / 14.9f, 300, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::WheelFrictionCurve f, s;
        trailerGrip(t, c.v, c.kmh, c.input, f, s);
        EXPECT_FLOAT_EQ(s.extremumValue, c.sideExt);
        EXPECT_FLOAT_EQ(s.asymptoteValue, c.sideAsym);
        EXPECT_FLOAT_EQ(f.extremumValue, c.fwdExt);
        EXPECT_FLOAT_EQ(f.asymptoteValue, c.fwdAsym);
    }
}

TEST_F(Trailer, SupportLegRisesInFiftyOneStepsWhileHitchedAndLowersWhenNot) {
    loadInline(R"({"objects": [{"name": "Bare", "components": [
        {"class": "TrailerControl", "fields": {"support": "Bare/Leg", "supportUpY": 0.5,
         "supportLength": 0.3, "isConnected": true}}],
        "children": [{"name": "Leg", "position": [0.2, 0, 1.5]}]}]})");
    step(1, 0.02f);
    auto* c = find("Bare")->getComponent<TrailerControl>();
    eng::Transform& leg = find("Bare/Leg")->transform();
    // One physics step per frame of 0.02 s, the first of them in the loading frame.
    int raised = leg.localPosition().y > 0 ? 1 : 0;
    for (int i = 0; i < 100; ++i) {
        float before = leg.localPosition().y;
        step(1, 0.02f);
        raised += leg.localPosition().y > before;
    }
    EXPECT_EQ(raised, 51) << "steps that raised the leg";
    EXPECT_NEAR(leg.localPosition().y, 0.51f, 1e-4f);
    EXPECT_EQ(leg.localPosition().x, 0.2f);
    EXPECT_EQ(leg.localPosition().z, 1.5f);

    // Unhitched: down to 0.2, passing it by less than a step.
    c->isConnected = false;
    step(60, 0.02f);
    EXPECT_LE(leg.localPosition().y, 0.2f);
    EXPECT_GT(leg.localPosition().y, 0.19f);
}
