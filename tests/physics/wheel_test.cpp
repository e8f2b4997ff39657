/*
 * Drives a four-wheeled test vehicle over flat, sloped and mixed ground and checks suspension,
 * motor, brakes, steering, tyre grip and rolling drag. A test first lays the ground, then builds a
 * car, lets it settle, sets motor, brake or steering, runs the world and compares speed, position
 * and wheel reports with estimates from simple mechanics. Order matters on a slope: brake and
 * friction must be set before the first step, or the car starts to roll while it settles. The
 * friction curve is also checked alone, without a world.
 */
#include "physics_fixture.h"

#include "platform/physics/ground_surface.h"

using namespace physics_test;

namespace {

// Shared by the ground's shape and the height at which cars are placed on it, so the two stay in
// step.
constexpr float kSlope = 20.0f; // degrees

class Wheels : public PhysicsTest {
protected:
    // Flat ground, 256 m square around the origin.
    void flatGround(const std::string& surface = "") {
        Object* t = terrain({-128, 0, -128}, 65, 4.0f, [](float, float) { return 0.0f; });
        t->getComponent<eng::Collider>()->surface = surface;
    }
    // A ground rising along +z at kSlope degrees, at height 0 where z = 0.
    void slopedGround() {
        float rise = std::tan(kSlope * eng::kDeg2Rad);
        // The function gets z measured from the terrain's corner at -64, so world z = 0 arrives as
        // 64. At world z = 10 the ground is 10 * tan 20° = 3.64 m high.
        terrain({-64, 0, -64}, 65, 2.0f, [rise](float, float z) { return (z - 64) * rise; });
    }
    // Runs the world for a second with no brake set, so it suits flat ground. The slope tests
    // build the vehicle themselves in order to brake it first.
    TestVehicle car(Vec3 at = {0, 0.6f, 0}, Quat rotation = Quat::identity()) {
        TestVehicle v = TestVehicle::build(engine, at, rotation);
        seconds(1); // settle on the springs
        return v;
    }
    // Drives straight up to about `speed` m/s.
    void speedUp(TestVehicle& v, float speed) {
        v.motor(500);
        // The step limit ends the loop for a car that cannot reach the speed, so a caller that
        // depends on the speed has to check it afterwards.
        for (int i = 0; i < 500 && v.forwardSpeed() < speed; ++i)
            steps(1);
        // The car is left coasting, without torque, for whatever the test does next.
        v.motor(0);
    }
};

float yawOf(const TestVehicle& v) {
    Vec3 f = v.forward();
    // The result runs from -180 to 180, so a turn of more than half a circle would change sign.
    return std::atan2(f.x, f.z) * eng::kRad2Deg; // positive: turned right (clockwise from above)
}

} // namespace

TEST(WheelFrictionCurve, RisesToTheExtremumThenEasesToTheAsymptote) {
    eng::WheelFrictionCurve c{1.0f, 300, 3.0f, 100, 1};
    struct Case {
        float slip, value;
    };
    // Half the extremum slip already gives 225 of 300, where a straight line would give 150. Slip
    // 2, halfway between 1 and 3, gives the mean of 300 and 100; past 3 the value stays at 100.
    // The sign of the slip makes no difference.
    const Case cases[] = {{0, 0},   {0.5f, 225}, {1, 300},  {-1, 300},
                          {2, 200}, {3, 100},    {10, 100}, {-10, 100}};
    for (const Case& k : cases)
        EXPECT_NEAR(c.evaluate(k.slip), k.value, 1e-3f) << k.slip;
    EXPECT_EQ(c.peak(), 300);
    eng::WheelFrictionCurve standing{1.0f, 1500, 3.0f, 2500, 1};
    // The peak is the larger of the two values, which for this curve is the asymptote and not the
    // extremum.
    EXPECT_EQ(standing.peak(), 2500);
}

TEST_F(Wheels, SettlesOnItsSpringsAtTheTargetPosition) {
    flatGround();
    TestVehicle v = car();
    seconds(1);
    for (auto* w : v.wheels) {
        ASSERT_TRUE(w->isGrounded());
        // The weight share rests at targetPosition (0.5) of the 0.3 m travel.
        EXPECT_NEAR(w->compression(), 0.15f, 0.01f);
        eng::WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        // A quarter of the 1500 kg car's weight is about 3679 N; the 60 N margin allows for small
        // differences between the wheels.
        EXPECT_NEAR(hit.force, 1500 * 9.81f / 4, 60);
        EXPECT_TRUE(nearlyEqual(hit.normal, Vec3::up()));
    }
    EXPECT_LT(v.body->velocity().magnitude(), 0.01f);
    Vec3 pos;
    Quat rot;
    v.wheels[0]->getWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.4f, 0.01f) << "the wheel's centre is a radius above the ground";
}

TEST_F(Wheels, AcceleratesUnderMotorTorque) {
    flatGround();
    TestVehicle v = car();
    v.motor(400); // 4 x 400 N·m on 0.4 m wheels: about 4 kN, 2.7 m/s²
    seconds(3);
    // From rest, 2.7 m/s² for 3 s gives about 8 m/s and 12 m, so the limits leave room for drag
    // and slip.
    EXPECT_GT(v.forwardSpeed(), 6.0f);
    EXPECT_LT(v.forwardSpeed(), 9.0f);
    EXPECT_GT(v.position().z, 8.0f);
    EXPECT_NEAR(v.position().x, 0, 0.05f) << "straight ahead";
    // Rolling without slip ties the wheel to the road speed: 8 m/s on a 0.4 m radius is 20 rad/s,
    // or 191 rpm. A driven wheel turns slightly faster, hence the margin.
    for (auto* w : v.wheels)
        EXPECT_NEAR(w->rpm(), v.forwardSpeed() / 0.4f * 60 / (2 * eng::kPi), 15);
}

TEST_F(Wheels, StopsUnderBrakeTorqueAndStaysStill) {
    flatGround();
    TestVehicle v = car();
    speedUp(v, 10);
    // speedUp may give up early, and the stopping distances below hold only for a start near 10
    // m/s.
    ASSERT_GT(v.forwardSpeed(), 9.5f);
    v.brake(1500);
    float from = v.position().z;
    seconds(4);
    EXPECT_LT(std::fabs(v.forwardSpeed()), 0.01f);
    // Braking at about 1 g at best: at least v² / 2g, and not much more.
    float stoppedIn = v.position().z - from;
    // From 10 m/s, 100 / 19.62 gives 5.1 m at a full 1 g. The upper limit of 25 m equals a mean
    // braking of 2 m/s².
    EXPECT_GT(stoppedIn, 100.0f / (2 * 9.81f));
    EXPECT_LT(stoppedIn, 25.0f);
    Vec3 still = v.position();
    seconds(3);
    EXPECT_LT(distance(v.position(), still), 0.002f) << "no creep or jitter while braked";
    for (auto* w : v.wheels)
        EXPECT_EQ(w->rpm(), 0);
}

TEST_F(Wheels, SteersRightForPositiveAngles) {
    struct Case {
        float steer;
        float sign;
    };
    const Case cases[] = {{20, 1}, {-20, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steer);
        engine.destroyImmediate(engine.find("Car"));
        // The ground is laid in the first case and kept for the second; only the car is replaced.
        if (!engine.find("Terrain")) flatGround();
        TestVehicle v = car();
        speedUp(v, 6);
        v.steer(c.steer);
        v.motor(150);
        seconds(2);
        // At 6 m/s for 2 s on a radius of 2.6 / tan 20° = 7.1 m, the car turns roughly 96 degrees,
        // well past 30 and short of the 180 where yawOf changes sign. Multiplying by sign lets one
        // check serve both directions.
        EXPECT_GT(yawOf(v) * c.sign, 30.0f) << "turned towards the steered side";
        EXPECT_GT(v.position().x * c.sign, 1.0f);
        // Folds the roll to the shorter way round, so that 355 degrees counts as a lean of 5.
        EXPECT_LT(std::fabs(v.root->transform().eulerAngles().z - 0) < 180
                      ? v.root->transform().eulerAngles().z
                      : 360 - v.root->transform().eulerAngles().z,
                  10.0f)
            << "stays on its wheels";
    }
}

TEST_F(Wheels, HoldsOnASlopeUnderBrake) {
    struct Case {
        const char* what;
        float yaw; // 0: facing uphill, 90: across the slope
        eng::WheelFrictionCurve forward, sideways;
    };
    const eng::WheelFrictionCurve defaults;
    // In the standing curves the asymptote lies above the extremum, so the tyre grips harder as it
    // slips further; in the driving curve grip falls off instead. A parked car has to hold with
    // either kind.
    const eng::WheelFrictionCurve standingForward{1.0f, 1500, 3.0f, 2500, 1};
    const eng::WheelFrictionCurve standingSideways{0.6f, 1500, 2.5f, 2500, 1};
    const eng::WheelFrictionCurve driving{1.0f, 300, 3.0f, 100, 1};
    const Case cases[] = {
        {"uphill, standing curves", 0, standingForward, standingSideways},
        {"downhill, driving curves", 180, driving, driving},
        {"across, standing curves", 90, standingForward, standingSideways},
        {"across, default curves", 90, defaults, eng::WheelCollider{}.sidewaysFriction},
    };
    slopedGround();
    float rise = std::tan(kSlope * eng::kDeg2Rad);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ground at z = 10 is 10 * rise high, and the extra 0.8 m keeps the car clear of it.
        // The car is built level and tilts onto the slope while it settles.
        TestVehicle v =
            TestVehicle::build(engine, {0, 0.8f + 10 * rise, 10}, Quat::euler(0, c.yaw, 0));
        v.friction(c.forward, c.sideways);
        v.brake(2000);
        seconds(2);
        // The reference position is taken after two seconds, so the drop onto the springs does not
        // count as creep.
        Vec3 parked = v.position();
        seconds(5);
        // The curve gives no force at zero slip, so a car held by the curve alone would have to
        // keep sliding a little against the slope's 5 kN pull. A centimetre in five seconds leaves
        // no room for that.
        EXPECT_LT(distance(v.position(), parked), 0.01f);
        EXPECT_LT(v.body->velocity().magnitude(), 0.005f);
        // The next car is built at the same spot, so this one must be gone at once.
        engine.destroyImmediate(v.root);
    }
}

TEST_F(Wheels, ReleasedOnASlopeItRollsDown) {
    slopedGround();
    float rise = std::tan(kSlope * eng::kDeg2Rad);
    TestVehicle v = TestVehicle::build(engine, {0, 0.8f + 10 * rise, 10});
    v.brake(2000);
    seconds(2);
    v.brake(0);
    seconds(2);
    // The car faces uphill, so rolling down counts as negative speed. Gravity along the slope is
    // 9.81 * sin 20° = 3.4 m/s², at most 6.7 m/s after 2 s, so -3 allows for drag.
    EXPECT_LT(v.forwardSpeed(), -3.0f) << "backwards down the hill";
    for (auto* w : v.wheels)
        EXPECT_LT(w->rpm(), 0) << "rolling backwards";
}

TEST_F(Wheels, RpmFollowsTheDirectionOfRolling) {
    flatGround();
    struct Case {
        float speed;
    };
    for (float speed : {4.0f, -4.0f}) {
        SCOPED_TRACE(speed);
        TestVehicle v = car();
        // The push goes to the body alone while the wheels stand still, so the ground has to spin
        // them up in the half second that follows.
        v.body->setVelocity(v.forward() * speed);
        seconds(0.5f);
        // Worked out from the speed the car has now, since it may have lost some of the initial 4
        // m/s. At 4 m/s it would be about 95 rpm.
        float expected = v.forwardSpeed() / 0.4f * 60 / (2 * eng::kPi);
        for (auto* w : v.wheels) {
            // The product is positive when the wheel and the car go the same way, whichever
            // direction that is.
            EXPECT_GT(w->rpm() * speed, 0);
            EXPECT_NEAR(w->rpm(), expected, std::fabs(expected) * 0.05f);
        }
        engine.destroyImmediate(v.root);
    }
}

TEST_F(Wheels, SlidesMoreOnALowGripCurve) {
    flatGround();
    const eng::WheelFrictionCurve grippy{1.0f, 300, 3.0f, 100, 1};
    const eng::WheelFrictionCurve slippery{1.0f, 90, 3.0f, 30, 1};
    float slip[2], radius[2];
    const eng::WheelFrictionCurve* curves[2] = {&grippy, &slippery};
    for (int k = 0; k < 2; ++k) {
        // The first car is not removed, so the second starts 100 m to its side, out of its way.
        TestVehicle v = car({k * 100.0f - 50, 0.6f, -60});
        v.friction(*curves[k], *curves[k]);
        // A bend of about 18 m radius at 8 m/s: 0.35 g, within the grippy tyre's reach only.
        speedUp(v, 8);
        v.steer(8);
        v.motor(120);
        seconds(2);
        slip[k] = 0;
        for (auto* w : v.wheels) {
            eng::WheelHit hit;
            // Adds up the mean slip of the four wheels. A wheel off the ground adds nothing,
            // though the sum is still divided by four.
            if (w->getGroundHit(hit)) slip[k] += std::fabs(hit.sidewaysSlip) / 4;
        }
        // Radius of the path from speed over yaw rate.
        radius[k] = v.body->velocity().magnitude() /
                    std::max(1e-3f, std::fabs(v.body->angularVelocity().y));
    }
    // With a 2.6 m wheelbase and wheels turned 8 degrees, geometry alone gives a radius of 18.5 m,
    // which a car that hardly slides stays close to.
    EXPECT_NEAR(radius[0], 2.6f / std::tan(8 * eng::kDeg2Rad), 3.0f)
        << "the grippy car follows its wheels";
    EXPECT_GT(slip[1], slip[0] * 2);
    EXPECT_GT(radius[1], radius[0] * 1.2f) << "the slippery one slides wide";
}

TEST_F(Wheels, MudDragsAndGripsLessThanAsphalt) {
    // Half the ground is mud: material 1 where x > 0.
    Object* ground = object("Terrain", {-128, 0, -128});
    auto* t = ground->addComponent<eng::TerrainCollider>();
    eng::HeightGrid g;
    g.width = g.depth = 65;
    g.cellSize = 4;
    g.heights.assign(65 * 65, 0.0f);
    // Materials belong to cells, 64 to a side against 65 height samples, and are stored row by row
    // with x running fastest. Cell 32 starts at -128 + 32 * 4 = 0, which puts the border at x = 0.
    for (int z = 0; z < 64; ++z)
        for (int x = 0; x < 64; ++x)
            g.material.push_back(x >= 32 ? 1 : 0);
    t->setGrid(g);
    t->materialSurfaces = {"asphalt", "mud"};

    float coasted[2];
    const char* names[2] = {"asphalt", "mud"};
    for (int k = 0; k < 2; ++k) {
        // The cars start 40 m to either side of the border, so each stays on one surface while it
        // coasts straight ahead.
        TestVehicle v = car({k == 0 ? -40.0f : 40.0f, 0.6f, -100});
        speedUp(v, 8);
        float from = v.position().z;
        // If the asphalt car is still rolling after 1000 steps, its distance is cut short, which
        // makes the comparison at the end stricter and not looser.
        for (int i = 0; i < 1000 && v.forwardSpeed() > 0.05f; ++i)
            steps(1);
        coasted[k] = v.position().z - from;
        eng::WheelHit hit;
        ASSERT_TRUE(v.wheels[0]->getGroundHit(hit));
        ASSERT_NE(hit.surface, nullptr);
        EXPECT_EQ(hit.surface->name, names[k]);
        EXPECT_EQ(hit.collider, t);
    }
    EXPECT_LT(coasted[1], coasted[0] * 0.3f);
}

TEST_F(Wheels, ClimbsTheSlopeOnDrivingCurves) {
    slopedGround();
    float rise = std::tan(kSlope * eng::kDeg2Rad);
    TestVehicle v = TestVehicle::build(engine, {0, 0.8f + 10 * rise, 10});
    v.friction({1.0f, 300, 3.0f, 100, 1}, {0.6f, 300, 2.5f, 100, 1});
    v.brake(2000);
    seconds(1);
    v.brake(0);
    v.motor(800); // 8 kN against the slope's 5 kN pull
    // The net 3 kN on 1500 kg gives about 2 m/s², so some 15 m and 8 m/s after 4 s; the checks ask
    // for much less.
    float from = v.position().z;
    seconds(4);
    EXPECT_GT(v.position().z - from, 8.0f);
    EXPECT_GT(v.forwardSpeed(), 2.0f);
    for (auto* w : v.wheels) {
        eng::WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        // Slip 1.0 is where the forward curve peaks. Below it more slip still brings more grip,
        // while beyond it the wheels would lose force and spin up.
        EXPECT_LT(hit.forwardSlip, 1.0f) << "gripping, not spinning";
    }
}
