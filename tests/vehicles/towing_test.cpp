// Towing the loaded trailer as a player would: up the test drive's 15-degree slope
// in low range, through bends, and stopping hard.
#include "trailer_scene.h"

#include "platform/physics/wheel_collider.h"

#include <algorithm>

using namespace offroad::testing;
using eng::Vec3;

namespace {

class EachJeepTowing : public TrailerFixture, public ::testing::WithParamInterface<int> {};

std::string jeepName(const ::testing::TestParamInfo<int>& info) {
    return "carJeep" + std::to_string(info.param + 1);
}

} // namespace

TEST_P(EachJeepTowing, PullsTheLoadedTrailerUpTheTestDrivesFifteenDegreeSlopeInLowRange) {
    loadScene("testdrive");
    step(2, 0.02f);
    // The test drive's own jeep is in the way of nothing: ours starts at the ramp's foot.
    ASSERT_TRUE(hitchedPair(GetParam(), {-22, 0.6f, 14}));
    vehicle->lowRangeMultiplier = 2;
    pedal(1);
    // The slope starts at z 25 and rises 5.7 m; its top is flat from z 48.3 to 58.3.
    auto driveUntilTrailerAt = [&](float z) {
        for (float t = 0; t < 30 && trailer->transform().position().z < z; t += 0.02f)
            step(1, 0.02f);
    };
    // Halfway up, both on the slope: stop on the handbrake, then start again.
    driveUntilTrailerAt(31);
    pedal(0);
    vehicle->handbrakeInput = 1;
    run(3.0f);
    EXPECT_LT(speedKmh(), 0.5f) << "the handbrake holds jeep and trailer on the slope";
    vehicle->handbrakeInput = 0;
    pedal(1);
    driveUntilTrailerAt(50);
    EXPECT_GE(trailer->transform().position().z, 50)
        << "stuck at height " << trailer->transform().position().y;
    EXPECT_GT(trailer->transform().position().y, 5.5f);
    EXPECT_TRUE(hitch->isHitched());
    EXPECT_LT(joint->anchorGap(), 0.05f);
}

TEST_P(EachJeepTowing, TrailerFollowsThroughBendsSmoothly) {
    loadInline(sceneOf(flatGround()));
    ASSERT_TRUE(hitchedPair(GetParam(), {0, 0.6f, 0}));
    // Left and right bends at about 25 km/h, a full swing of the wheel every 4 s.
    float worstYaw = 0, worstGap = 0, worstTilt = 0, worstRateStep = 0;
    float rate = 0;
    for (float t = 0; t < 20; t += 0.02f) {
        pedal(speedKmh() < 25 ? 1.0f : 0.0f);
        steer(std::sin(2 * eng::kPi * t / 4));
        step(1, 0.02f);
        float now = trailerBody->angularVelocity().y;
        if (t > 1) worstRateStep = std::max(worstRateStep, std::fabs(now - rate));
        rate = now;
        worstYaw = std::max(worstYaw, std::fabs(hitchYaw()));
        worstGap = std::max(worstGap, joint->anchorGap());
        worstTilt = std::max(worstTilt, eng::angleBetween(trailer->transform().up(), Vec3::up()));
    }
    EXPECT_GT(worstYaw, 10) << "the bends should swing the trailer";
    EXPECT_LT(worstYaw, 45) << "the trailer swings out too far";
    EXPECT_LT(worstGap, 0.06f) << "the coupling leaves the ball";
    EXPECT_LT(worstTilt, 12) << "the trailer leans too far";
    // No shaking: the trailer's turn rate changes smoothly from step to step.
    EXPECT_LT(worstRateStep, 0.3f) << "rad/s in one 0.02 s step";
    EXPECT_TRUE(trailerBody->velocity().isFinite());
}

TEST_P(EachJeepTowing, HardBrakeAtThirtyKmhDoesNotJackknife) {
    loadInline(sceneOf(flatGround()));
    ASSERT_TRUE(hitchedPair(GetParam(), {0, 0.6f, 0}));
    pedal(1);
    for (float t = 0; t < 15 && speedKmh() < 30; t += 0.02f)
        step(1, 0.02f);
    ASSERT_GE(speedKmh(), 30);
    // A small swerve first, so the trailer is a few degrees off line when the brakes bite.
    steer(0.3f);
    run(0.4f);
    steer(0);
    const float before = std::fabs(hitchYaw());
    const Vec3 heading = jeep->transform().forward();
    pedal(-1);
    float worstYaw = 0, t = 0;
    for (; t < 6 && speedKmh() > 0.5f; t += 0.02f) {
        step(1, 0.02f);
        worstYaw = std::max(worstYaw, std::fabs(hitchYaw()));
        if (t < 0.5f) {
            EXPECT_EQ(control->inputTorque, -1);
        }
    }
    EXPECT_LT(t, 3.0f) << "jeep and trailer stop within 3 s";
    EXPECT_GT(before, 1) << "the swerve should leave the trailer off line";
    EXPECT_LT(worstYaw, before + 3) << "the trailer folds towards the jeep";
    EXPECT_LT(eng::angleBetween(heading, jeep->transform().forward()), 5)
        << "the trailer pushes the jeep round";
}

INSTANTIATE_TEST_SUITE_P(Jeeps, EachJeepTowing, ::testing::Range(0, 5), jeepName);
