/*
 * Feeds NaN, infinity and overflowing pushes to bodies and wheels and checks that positions,
 * rotations and velocities stay finite. Bad input is dropped or treated as zero, and a body that
 * overflows anyway returns to its last good state. Two boxes are placed touching, so that a bad
 * value in one would have a way into the other through their contact. The captured log shows that
 * the trouble is reported, but not over and over.
 */
#include "physics_fixture.h"

#include "platform/core/log.h"

using namespace physics_test;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool finite(const eng::RigidBody& rb) {
    return rb.transform().position().isFinite() && rb.transform().rotation().isFinite() &&
           rb.velocity().isFinite() && rb.angularVelocity().isFinite();
}

} // namespace

TEST_F(PhysicsTest, NonFiniteInputsNeverReachTheSimulation) {
    // Captures from the start, so the warnings caused by the pokes below can be counted.
    eng::LogCapture log;
    staticBox("Ground", {0, -0.5f, 0}, {50, 1, 50});
    Object* a = dynamicBox("A", {0, 0.5f, 0}, {1, 1, 1});
    Object* b = dynamicBox("B", {1.0f, 0.5f, 0}, {1, 1, 1}); // touching A
    auto* ra = a->getComponent<eng::RigidBody>();
    auto* rb = b->getComponent<eng::RigidBody>();
    steps(10);
    Vec3 before = a->transform().position();

    const std::function<void()> pokes[] = {
        [&] {
            ra->addForce({kNaN, 0, 0});
        },
        [&] {
            ra->addForce({0, INFINITY, 0}, eng::ForceMode::Impulse);
        },
        [&] {
            // The force is fine here and the point is not; the lever arm would carry the NaN into
            // the spin.
            ra->addForceAtPosition({1, 0, 0}, {kNaN, 0, 0});
        },
        [&] {
            ra->addTorque({0, kNaN, 0});
        },
        [&] {
            ra->setVelocity({kNaN, 0, 0});
        },
        [&] {
            ra->setAngularVelocity({0, 0, kNaN});
        },
        [&] {
            ra->teleport({kNaN, 0, 0}, Quat::identity());
        },
        [&] {
            // This one comes in through the transform and not through a call on the body, so it
            // has to be caught when the step picks up the new position.
            a->transform().setPosition({0, kNaN, 0});
        },
    };
    for (auto& poke : pokes) {
        poke();
        // Three steps give a bad value time to spread through the contact before both bodies are
        // checked.
        steps(3);
        ASSERT_TRUE(finite(*ra));
        ASSERT_TRUE(finite(*rb));
    }
    EXPECT_LT(distance(a->transform().position(), before), 0.01f) << "back where it was";
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "non-finite"));
    int warnings = 0;
    for (auto& l : log.lines())
        warnings += l.text.find("'A'") != std::string::npos;
    // Eight pokes with three steps each may leave no more than two lines naming A.
    EXPECT_LE(warnings, 2) << "logged once per kind, not every step";
}

TEST_F(PhysicsTest, NonFiniteWheelInputsAreTreatedAsZero) {
    eng::LogCapture log;
    // 26 samples 4 m apart make a flat 100 m square centred on the origin, so a settled vehicle
    // has no slope to roll down.
    terrain({-50, 0, -50}, 26, 4.0f, [](float, float) { return 0.0f; });
    TestVehicle v = TestVehicle::build(engine, {0, 0.6f, 0});
    // Lets the vehicle settle on its springs first, so any later movement comes from the bad
    // inputs.
    seconds(1);
    v.wheels[0]->motorTorque = kNaN;
    v.wheels[1]->steerAngle = INFINITY;
    v.wheels[2]->brakeTorque = kNaN;
    v.wheels[3]->suspensionSpring.damper = kNaN;
    v.wheels[3]->forwardFriction.stiffness = kNaN;
    seconds(2);
    EXPECT_TRUE(finite(*v.body));
    // With the bad torques counted as zero, nothing drives the vehicle and it should stay where it
    // settled.
    EXPECT_LT(v.body->velocity().magnitude(), 0.05f);
    for (auto* w : v.wheels)
        EXPECT_TRUE(std::isfinite(w->rpm()));
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "non-finite"));
}

TEST_F(PhysicsTest, ABodyThatOverflowsGoesBackToItsLastFiniteState) {
    eng::LogCapture log;
    staticBox("Ground", {0, -0.5f, 0}, {50, 1, 50});
    // The mass of 0.001 kg matters: 3e38 / 0.001 is 3e41, beyond the largest float of about
    // 3.4e38. The push itself is finite, so a check on the input alone would let it through.
    Object* a = dynamicBox("A", {0, 0.5f, 0}, {1, 1, 1}, 0.001f);
    Object* b = dynamicBox("B", {1.0f, 0.5f, 0}, {1, 1, 1});
    auto* ra = a->getComponent<eng::RigidBody>();
    auto* rb = b->getComponent<eng::RigidBody>();
    steps(10);
    Vec3 before = a->transform().position();
    for (int i = 0; i < 3; ++i) {
        // Finite, but far too big for a float once divided by a gram.
        ra->addForce({3e38f, 0, 3e38f}, eng::ForceMode::Impulse);
        steps(2);
        ASSERT_TRUE(finite(*ra));
        ASSERT_TRUE(finite(*rb));
    }
    // Three overflows in a row must not add up to a drift away from the starting place.
    EXPECT_LT(distance(a->transform().position(), before), 0.01f);
    // The body recovers three times but is reported once.
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "'A' became non-finite"), 1);
}
