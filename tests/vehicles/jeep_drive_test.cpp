// The five jeeps driven headless from their prefabs: pace, climbing, holding,
// the driver's controls, ranges, righting after a roll.
#include "jeep_test_scene.h"

#include "platform/audio/audio_source.h"
#include "platform/physics/wheel_collider.h"

using namespace offroad::testing;
using eng::Vec3;

namespace {

// The parameter is the zero-based jeep index that spawn() takes, so each test body below runs once
// for each of the five prefabs. The jeep, vehicle and body pointers are null until a test calls
// spawn() or fills them in itself; tilt() must not be called before that.
class EachJeep : public JeepFixture, public ::testing::WithParamInterface<int> {
protected:
    int index() const { return GetParam(); }
    // Tilt of the jeep's up axis from the vertical, degrees.
    float tilt() const { return eng::angleBetween(jeep->transform().up(), Vec3::up()); }
};

// Adds one just as spawn() does, so parameter 0 is reported as carJeep1 and loads the carJeep1
// prefab.
std::string jeepName(const ::testing::TestParamInfo<int>& info) {
    return "carJeep" + std::to_string(info.param + 1);
}

} // namespace

TEST_P(EachJeep, ReachesFortyKmhWithinTenSecondsOnFlatGround) {
    loadInline(sceneOf(flatGround()));
    ASSERT_TRUE(spawn(index(), {0, 0.6f, 0}));
    run(1.0f);
    pedal(1);
    // timeTo() gives -1 when the limit runs out, so any result from 0 up means that 40 km/h was
    // reached.
    EXPECT_GE(timeTo(40, 10), 0) << "speed after 10 s: " << speedKmh() << " km/h";
    EXPECT_LT(tilt(), 5) << "the jeep should stay flat on flat ground";
}

TEST_P(EachJeep, ClimbsTheThirtyDegreeRampInLowRangeFromStandstill) {
    loadInline(sceneOf(flatGround() + ",\n" + ramp("Ramp30", 0, 5, 30, 16, 8)));
    ASSERT_TRUE(spawn(index(), {0, 0.6f, 1.5f}));
    run(1.0f);
    vehicle->lowRangeMultiplier = 2;
    pedal(1);
    // The top (past the crest) starts 5 + 16 cos 30 + 2 cos 15 = 20.8 m out, 9 m up.
    float z = 0;
    // Ends as soon as the jeep is well onto the flat top, or after 25 s if it is stuck, in which
    // case z stays short of 22.5 and the check below fails.
    for (float t = 0; t < 25 && z < 22.5f; t += 0.02f) {
        step(1, 0.02f);
        z = jeep->transform().position().z;
    }
    EXPECT_GE(z, 22.5f) << "stuck at height " << jeep->transform().position().y;
    // The flat top lies at 16 sin 30 + 2 sin 15 - 0.01 = 8.51 m. A jeep that got far enough out
    // but slipped off the side would be lower.
    EXPECT_GT(jeep->transform().position().y, 8.5f);
}

TEST_P(EachJeep, HandbrakeHoldsOnTheFifteenDegreeRampAndReleaseLetsItRoll) {
    loadInline(sceneOf(flatGround() + ",\n" + ramp("Ramp15", 0, 0, 15, 20, 8)));
    const float a = 15 * eng::kDeg2Rad;
    // Halfway up the 20 m slope: 10 sin 15 = 2.59 m high and 10 cos 15 = 9.66 m out, plus 0.7 m of
    // clearance. A pitch of -15 raises the nose to match the slope.
    ASSERT_TRUE(spawn(index(), {0, 10 * std::sin(a) + 0.7f, 10 * std::cos(a)}, 0, -15));
    // Applied before the first step, so the jeep cannot start rolling while it settles. The
    // position to hold is taken only after that second, which keeps the suspension's sinking out
    // of the measurement.
    vehicle->handbrakeInput = 1;
    run(1.0f);
    Vec3 held = jeep->transform().position();
    run(5.0f);
    EXPECT_LT(eng::distance(held, jeep->transform().position()), 0.05f);
    vehicle->handbrakeInput = 0;
    run(2.0f);
    // Rolling freely down 15 degrees gains about 2.5 m/s each second, some 5 m in 2 s, so 1 m
    // leaves ample room for drag.
    EXPECT_GT(eng::distance(held, jeep->transform().position()), 1.0f)
        << "with the handbrake off the jeep should roll back down";
}

TEST_P(EachJeep, IgnoresTheDriverWhileItCannotBeControlled) {
    loadInline(sceneOf(flatGround()));
    ASSERT_TRUE(spawn(index(), {0, 0.6f, 0}));
    // Must come after spawn(), which switches control on.
    vehicle->canControl = false;
    pedal(1);
    steer(1);
    run(3.0f);
    EXPECT_LT(speedKmh(), 0.5f);
    EXPECT_EQ(vehicle->steerAngle(), 0.0f);

    // Taken away while driving: the throttle goes, no brake comes on, the jeep coasts.
    vehicle->canControl = true;
    // Axis overrides stay until they are replaced. The full throttle set above therefore still
    // applies and drives the jeep up to 60 km/h; only the steering has to be centred.
    steer(0);
    timeTo(60, 15);
    vehicle->canControl = false;
    run(0.2f);
    EXPECT_EQ(vehicle->throttle(), 0.0f);
    EXPECT_EQ(vehicle->brake(), 0.0f);
    run(1.8f);
    // The jeep was at 60 km/h or just over when control went, and 2 s have passed in all. Braking
    // would have taken off far more than 20 km/h by now.
    EXPECT_GT(speedKmh(), 40) << "it should coast, not brake";
    EXPECT_LT(speedKmh(), 60);
}

TEST_P(EachJeep, LowRangeRoughlyHalvesTheTopSpeed) {
    float top[2];
    for (int range = 0; range < 2; ++range) {
        loadInline(sceneOf(flatGround()));
        ASSERT_TRUE(spawn(index(), {0, 0.6f, 0}));
        vehicle->lowRangeMultiplier = range == 0 ? 1.0f : 2.0f;
        pedal(1);
        // 70 s lets the speed level off. The ground ends 3900 m ahead, enough for an average of
        // about 55 m/s (200 km/h); a faster jeep would need a longer terrain.
        top[range] = topSpeed(70);
    }
    EXPECT_GT(top[0], 90) << "high range";
    EXPECT_NEAR(top[1] / top[0], 0.5f, 0.08f) << top[0] << " vs " << top[1] << " km/h";
}

TEST_P(EachJeep, ResetKeyPutsARolledJeepBackOnItsWheelsWhereItLies) {
    loadInline(sceneOf(flatGround()));
    ASSERT_TRUE(spawn(index(), {3, 2.0f, 4}, 70, 0));
    // Set after spawn(), which has no roll argument.
    jeep->transform().setEulerAngles({0, 70, 180}); // on its roof
    run(3.0f);
    ASSERT_GT(tilt(), 150) << "the jeep should lie on its roof before the reset";
    Vec3 lying = jeep->transform().position();
    Vec3 f = jeep->transform().forward();
    // Taken from the forward vector because Euler angles are ambiguous for a jeep on its roof. It
    // runs from -180 to 180, hence deltaAngle() in the comparison below.
    float heading = std::atan2(f.x, f.z) * eng::kRad2Deg;

    input().setKey(eng::Key::R, true);
    step(1, 0.02f);
    input().setKey(eng::Key::R, false);
    // Checked after a single step, before the lifted jeep has had time to drop: gravity adds only
    // about 0.2 m/s in 0.02 s, within the speed limit below.
    EXPECT_LT(tilt(), 1);
    EXPECT_NEAR(eng::deltaAngle(jeep->transform().eulerAngles().y, heading), 0, 0.5f);
    EXPECT_NEAR(jeep->transform().position().y, lying.y + vehicle->resetLift, 0.1f);
    EXPECT_NEAR(jeep->transform().position().x, lying.x, 0.05f);
    EXPECT_LT(body->velocity().magnitude(), 0.3f);

    run(3.0f);
    std::vector<eng::WheelCollider*> wheels;
    jeep->getComponentsInChildren(wheels);
    ASSERT_EQ(wheels.size(), 4u);
    for (auto* w : wheels)
        EXPECT_TRUE(w->isGrounded()) << w->object().name();
    EXPECT_LT(tilt(), 3);
}

TEST_P(EachJeep, FliesOffTheTestDriveRampAtFullThrottleAndLandsOnItsWheels) {
    // Stored before the scene loads, because here the jeep comes with the scene instead of from
    // spawn(). The fixture's pointers are then filled in by hand for tilt() and the checks.
    engine().store().setInt("carIndex", index());
    loadScene("testdrive");
    vehicle = engine().findComponent<eng::VehicleController>();
    ASSERT_NE(vehicle, nullptr);
    jeep = &vehicle->object();
    body = jeep->getComponent<eng::RigidBody>();
    // 85 m before the 15 degree ramp (top 6 m up, a way down behind it).
    body->teleport({-22, 0.8f, -60}, eng::Quat::identity());
    body->stop();
    run(0.5f);
    pedal(1);
    float worst = 0;
    // The 30 s count from the level load, so they include the settling time. A jeep that gets
    // stuck leaves the loop this way and fails the distance check.
    while (jeep->transform().position().z < 90 && engine().time().timeSinceLevelLoad() < 30) {
        step(1, 0.02f);
        worst = std::max(worst, tilt());
    }
    EXPECT_GT(jeep->transform().position().z, 90);
    EXPECT_LT(worst, 45) << "no roll-over in the air or on landing";
    pedal(0);
    run(4.0f);
    EXPECT_LT(tilt(), 5);
}

INSTANTIATE_TEST_SUITE_P(Jeeps, EachJeep, ::testing::Range(0, 5), jeepName);

// ---------------------------------------------------------------- one jeep

class JeepControls : public JeepFixture {
protected:
    // Every test below starts with carJeep5 (index 4) already settled on flat ground and under the
    // driver's control.
    JeepControls() {
        loadInline(sceneOf(flatGround()));
        spawn(4, {0, 0.6f, 0});
        run(1.0f);
    }
};

TEST_F(JeepControls, DownBrakesWhileRollingThenReversesOnceStanding) {
    pedal(1);
    timeTo(50, 10);
    pedal(-1);
    run(0.5f);
    EXPECT_GT(vehicle->gear(), 0) << "braking, still in a forward gear";
    EXPECT_GT(vehicle->brake(), 0.9f);
    // The controller's speed is signed, negative in reverse, unlike the fixture's speedKmh(),
    // which is a magnitude and could not tell the two directions apart.
    EXPECT_GT(vehicle->speedKmh(), 5);
    run(3.5f);
    EXPECT_EQ(vehicle->gear(), -1);
    EXPECT_LT(vehicle->speedKmh(), -5) << "reversing";
    // Up while reversing brakes first, then drives forward again.
    pedal(1);
    run(0.3f);
    EXPECT_GT(vehicle->brake(), 0.9f);
    run(4.0f);
    EXPECT_GT(vehicle->gear(), 0);
    EXPECT_GT(vehicle->speedKmh(), 5);
}

TEST_F(JeepControls, LockNarrowsWithSpeed) {
    steer(1);
    run(1.0f);
    float standing = vehicle->steerAngle();
    EXPECT_NEAR(standing, vehicle->maxSteerAngle, 0.5f);
    pedal(1);
    steer(0);
    // The wheels are kept straight while gathering speed, and the pedal stays down afterwards, so
    // the lock is measured at about 80 km/h.
    timeTo(80, 15);
    steer(1);
    run(1.0f);
    EXPECT_LT(vehicle->steerAngle(), standing * 0.3f);
    EXPECT_GT(vehicle->steerAngle(), vehicle->highSpeedSteerAngle);
}

TEST_F(JeepControls, WheelModelsFollowTheirWheels) {
    pedal(1);
    steer(-1);
    run(2.0f);
    std::vector<eng::WheelCollider*> wheels;
    jeep->getComponentsInChildren(wheels);
    for (auto* w : wheels) {
        SCOPED_TRACE(w->object().name());
        eng::Transform* model = w->transform().find("Model");
        ASSERT_NE(model, nullptr);
        Vec3 p;
        eng::Quat q;
        // Fills p and q with the wheel's current pose. After 2 s of driving with the wheels
        // turned, that includes suspension travel, steering and spin, so a model left at its rest
        // pose would fail.
        w->getWorldPose(p, q);
        EXPECT_LT(eng::distance(model->position(), p), 1e-3f);
        EXPECT_LT(eng::angleBetween(model->rotation(), q), 0.1f);
    }
}

TEST_F(JeepControls, EngineSoundFollowsTheRpm) {
    auto* sound = jeep->getComponent<eng::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->pitch, vehicle->rpm() / 1500, 0.02f); // idle, about 0.53
    float idleVolume = sound->volume;
    pedal(1);
    run(2.0f);
    // The pitch is held between 0.5 and 2.5, so it stops following the engine below 750 and above
    // 3750 rpm.
    EXPECT_NEAR(sound->pitch, eng::clamp(vehicle->rpm() / 1500, 0.5f, 2.5f), 0.05f);
    EXPECT_GT(sound->pitch, 1.0f);
    EXPECT_GT(sound->volume, idleVolume + 0.3f);
}
