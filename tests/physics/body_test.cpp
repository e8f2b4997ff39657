/*
 * Runs rigid bodies and colliders through a counted number of physics steps and compares the
 * outcome with values worked out by hand. Each test builds its objects with the fixture's helpers,
 * advances time with steps() or seconds(), then reads the transform, the body's velocity or a line
 * cast. The expected numbers assume a step of 0.02 s, so changing the step length breaks them.
 * Edits made through a transform reach the physics world during a step, which is why the tests
 * step before they cast.
 */
#include "physics_fixture.h"

#include "platform/physics/raycast_hit.h"

using namespace physics_test;

namespace {

// Heights stay between 1.2 and 2.8, and the slope is at most 0.1 along x and 0.045 along z, gentle
// enough for a box to come to rest.
float hills(float x, float z) {
    return 2.0f + 0.5f * std::sin(x * 0.2f) + 0.3f * std::cos(z * 0.15f);
}

} // namespace

TEST_F(PhysicsTest, DroppedBoxComesToRestOnTerrain) {
    Object* ground = terrain({-32, 0, -32}, 33, 2.0f, hills);
    const eng::HeightGrid& grid = ground->getComponent<eng::TerrainCollider>()->grid;
    // The grid is sampled in its own coordinates, which start at the terrain's corner at -32:
    // world x 3 is 35 and z 5 is 37. The box centre starts 2 above the ground, leaving its lower
    // face a drop of about 1.5.
    Object* box = dynamicBox("Box", {3, grid.sampleHeight(35, 37) + 2, 5}, {1, 1, 1}, 10);
    auto* body = box->getComponent<eng::RigidBody>();
    seconds(6);
    Vec3 p = box->transform().position();
    EXPECT_LT(distance(Vec3(p.x, 0, p.z), Vec3(3, 0, 5)), 1.5f) << "it may tip, not wander";
    // On a gentle slope the centre rests about half a box above the ground under it.
    EXPECT_NEAR(p.y, grid.sampleHeight(p.x + 32, p.z + 32) + 0.5f, 0.1f);
    EXPECT_LT(body->velocity().magnitude(), 0.02f);
    EXPECT_LT(body->angularVelocity().magnitude(), 0.02f);
}

// Every step divides the velocity by 1 + drag * 0.02. For drag 2 that is 1.04, so after 50 steps
// 10 m/s has fallen to about 1.41; angular drag 1 takes 4 rad/s to about 1.49. Zero drag leaves
// both as they were.
TEST_F(PhysicsTest, DragScalesVelocityByItsRuleEachStep) {
    struct Case {
        float drag, angularDrag;
    };
    const Case cases[] = {{0, 0}, {0.5f, 0.05f}, {2, 1}, {10, 5}};
    std::vector<eng::RigidBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The balls stand 10 apart on x and move along z, so they cannot touch and alter each
        // other's speed.
        Object* o = object("Ball" + std::to_string(i), {i * 10.0f, 0, 0});
        o->addComponent<eng::SphereCollider>()->radius = 0.5f;
        auto* rb = o->addComponent<eng::RigidBody>();
        rb->useGravity = false;
        rb->drag = cases[i].drag;
        rb->angularDrag = cases[i].angularDrag;
        rb->setVelocity({0, 0, 10});
        rb->setAngularVelocity({0, 4, 0});
        bodies.push_back(rb);
    }
    const int n = 50;
    steps(n);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("drag " + std::to_string(cases[i].drag));
        float linear = 10 * std::pow(1 / (1 + cases[i].drag * 0.02f), n);
        float angular = 4 * std::pow(1 / (1 + cases[i].angularDrag * 0.02f), n);
        // The tolerance scales with the expected value, since the heavily damped cases end close
        // to zero.
        EXPECT_NEAR(bodies[i]->velocity().z, linear, linear * 1e-4f);
        EXPECT_NEAR(bodies[i]->angularVelocity().y, angular, angular * 1e-4f);
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        eng::ForceMode mode;
        float expected; // m/s after one step from a push of 10 on 2 kg
    };
    // In order these give 0.1, 0.2, 5 and 10 m/s. Only Force and Impulse divide by the mass, and
    // only Force and Acceleration are spread over the step's time.
    const Case cases[] = {
        {eng::ForceMode::Force, 10 / 2.0f * 0.02f},
        {eng::ForceMode::Acceleration, 10 * 0.02f},
        {eng::ForceMode::Impulse, 10 / 2.0f},
        {eng::ForceMode::VelocityChange, 10},
    };
    for (const Case& c : cases) {
        Object* o = dynamicBox("Box", {0, 0, 0}, {1, 1, 1}, 2);
        auto* rb = o->getComponent<eng::RigidBody>();
        rb->useGravity = false;
        steps(1);
        rb->addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // The next case puts its box at the same origin, so this one must be gone before the next
        // step or the two would overlap and push each other.
        engine.destroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ForceAtTheCentreOfMassPushesWithoutTurning) {
    Object* o = object("Body", {0, 0, 0});
    addBox(o, {1, 1, 1}, {0, 0, 0});
    addBox(o, {1, 1, 1}, {2, 0, 0});
    auto* rb = o->addComponent<eng::RigidBody>();
    rb->useGravity = false;
    steps(1);
    // Two equal boxes: the centre of mass is halfway between them.
    EXPECT_TRUE(nearlyEqual(rb->centerOfMass(), Vec3(1, 0, 0)));
    // The point is the centre of mass itself, so the push has no lever arm and yields no torque.
    rb->addForceAtPosition({0, 0, 100}, {1, 0, 0}, eng::ForceMode::Impulse);
    steps(1);
    EXPECT_LT(rb->angularVelocity().magnitude(), 1e-5f);
    // Moved by hand to the first box, the same push turns the body.
    rb->setCenterOfMass({0, 0, 0});
    // Clears the speed left by the first push, so the turn measured below comes from the second
    // one alone.
    rb->stop();
    steps(1);
    EXPECT_TRUE(nearlyEqual(rb->worldCenterOfMass(), o->transform().position()));
    // The first push has moved the body along z, so the point is given relative to where it is
    // now. An arm of 1 on x with a push along z gives a torque about y; its sign is negative,
    // hence the fabs below.
    rb->addForceAtPosition({0, 0, 100}, o->transform().position() + Vec3{1, 0, 0},
                           eng::ForceMode::Impulse);
    steps(1);
    EXPECT_GT(std::fabs(rb->angularVelocity().y), 0.1f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
    Object* o = dynamicBox("Box", {0, 10, 0}, {1, 1, 1});
    auto* rb = o->getComponent<eng::RigidBody>();
    rb->useGravity = false;
    rb->setVelocity({1, 0, 0});
    steps(5);
    o->transform().setPosition({50, 10, 0});
    steps(1);
    // One step at 1 m/s adds 0.02 to the new x of 50.
    EXPECT_NEAR(o->transform().position().x, 50.02f, 1e-3f) << "moved there, kept its speed";
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
    // The cast sees the body where it went.
    eng::RaycastHit hit;
    ASSERT_TRUE(world().lineCast({50, 20, 0}, {50, 0, 0}, hit));
    EXPECT_EQ(hit.collider->object().name(), "Box");

    // Unlike a move through the transform, this is checked by a cast before any step has run.
    rb->teleport({-20, 10, 0}, Quat::euler(0, 90, 0));
    // Without this the kept 1 m/s would carry the body away from -20 during the three steps below.
    rb->stop();
    ASSERT_TRUE(world().lineCast({-20, 20, 0}, {-20, 0, 0}, hit)) << "teleport() works at once";
    steps(3);
    EXPECT_TRUE(nearlyEqual(o->transform().position(), Vec3(-20, 10, 0)));
    EXPECT_TRUE(sameRotation(o->transform().rotation(), Quat::euler(0, 90, 0)));
    EXPECT_EQ(rb->velocity().magnitude(), 0);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    staticBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
    Object* pusher = dynamicBox("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    auto* kin = pusher->getComponent<eng::RigidBody>();
    kin->isKinematic = true;
    Object* box = dynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    steps(5);
    for (int i = 0; i < 100; ++i) {
        // 0.05 per 0.02 s step is 2.5 m/s, and 100 steps lead from -3 to 2. The faces start 2
        // apart, so contact comes after about 40 steps.
        pusher->transform().translate({0.05f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 2, 1e-4f) << "nothing moves a kinematic body";
    // Two boxes of width 1 in contact have centres 1 apart, which puts this one near 3 or further;
    // 2.5 leaves some slack.
    EXPECT_GT(box->transform().position().x, 2.5f) << "pushed ahead of it";
    EXPECT_NEAR(kin->velocity().x, 2.5f, 0.01f) << "its velocity comes from its movement";
}

TEST_F(PhysicsTest, FrozenRotationAndNoGravity) {
    Object* ramp = staticBox("Ramp", {0, 0, 0}, {10, 1, 10});
    ramp->transform().setEulerAngles({0, 0, 30});
    Object* o = dynamicBox("Box", {0, 3, 0}, {1, 1, 1});
    auto* rb = o->getComponent<eng::RigidBody>();
    // The ramp leans 30 degrees and would tip the box flat against it; frozen, it may slide but
    // has to keep its rotation.
    rb->freezeRotation = true;
    Object* floater = dynamicBox("Floater", {20, 3, 0}, {1, 1, 1});
    floater->getComponent<eng::RigidBody>()->useGravity = false;
    seconds(2);
    EXPECT_TRUE(sameRotation(o->transform().rotation(), Quat::identity()));
    EXPECT_TRUE(nearlyEqual(floater->transform().position(), Vec3(20, 3, 0)));
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBody) {
    Object* car = object("Car", {0, 5, 0});
    addBox(car, {1, 1, 1});
    Object* arm = object("Arm", {0, 5, 0}, car);
    arm->transform().setLocalPosition({3, 0, 0});
    addBox(arm, {1, 1, 1});
    auto* rb = car->addComponent<eng::RigidBody>();
    rb->useGravity = false;
    steps(1);
    EXPECT_EQ(arm->getComponent<eng::BoxCollider>()->attachedRigidbody(), rb);
    eng::RaycastHit hit;
    ASSERT_TRUE(world().lineCast({3, 10, 0}, {3, 0, 0}, hit));
    EXPECT_EQ(hit.collider->object().name(), "Arm");
    // The cast starts at y 10 and the arm's upper face is at 5.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Moving the child within the body moves its part of the shape.
    arm->transform().setLocalPosition({6, 0, 0});
    steps(1);
    EXPECT_FALSE(world().lineCast({3, 10, 0}, {3, 0, 0}, hit));
    ASSERT_TRUE(world().lineCast({6, 10, 0}, {6, 0, 0}, hit));
    EXPECT_EQ(hit.collider->object().name(), "Arm");
    // A turn of the body about its origin turns the arm with it.
    rb->setCenterOfMass({0, 0, 0});
    rb->angularDrag = 0;
    steps(1);
    rb->setAngularVelocity({0, eng::kPi / 2, 0});
    // 50 steps are one second, so pi/2 rad/s makes a quarter turn about y and carries the arm from
    // +x 6 to z -6. Angular drag is zero above because any drag would stop it short.
    steps(50);
    rb->stop();
    steps(1);
    EXPECT_NEAR(arm->transform().position().z, -6, 0.05f);
    ASSERT_TRUE(world().lineCast({0, 10, -6}, {0, 0, -6}, hit));
    EXPECT_EQ(hit.collider->object().name(), "Arm");
}

TEST_F(PhysicsTest, StaticColliderFollowsItsObject) {
    Object* group = object("Props", {0, 0, 0});
    Object* wall = object("Wall", {0, 0, 0}, group);
    addBox(wall, {1, 1, 1});
    eng::RaycastHit hit;
    ASSERT_TRUE(world().lineCast({0, 10, 0}, {0, -10, 0}, hit));
    // A first move is noticed within eight steps, later ones at the next step.
    wall->transform().setPosition({5, 0, 0});
    steps(8);
    EXPECT_FALSE(world().lineCast({0, 10, 0}, {0, -10, 0}, hit));
    EXPECT_TRUE(world().lineCast({5, 10, 0}, {5, -10, 0}, hit));
    wall->transform().setPosition({8, 0, 0});
    steps(1);
    EXPECT_TRUE(world().lineCast({8, 10, 0}, {8, -10, 0}, hit));
    // Moving the parent moves it too.
    group->transform().setPosition({0, 0, 3});
    steps(1);
    EXPECT_TRUE(world().lineCast({8, 10, 3}, {8, -10, 3}, hit));
    // A body lands on it where it is now.
    Object* box = dynamicBox("Box", {8, 3, 3}, {0.5f, 0.5f, 0.5f});
    seconds(2);
    // The wall's top is at 0.5 and half the small box is 0.25.
    EXPECT_NEAR(box->transform().position().y, 0.75f, 0.02f);
}

TEST_F(PhysicsTest, ManyStaticCollidersUnderOneParentFollowIt) {
    Object* group = object("Rocks", {0, 0, 0});
    for (int i = 0; i < 40; ++i) {
        Object* rock = object("Rock", {i * 3.0f, 0, 0}, group);
        rock->addComponent<eng::SphereCollider>()->radius = 0.5f;
    }
    steps(1);
    group->transform().setPosition({0, 0, 10});
    // This is the first move of these colliders, so they get the full eight steps to be noticed.
    steps(8);
    eng::RaycastHit hit;
    for (int i = 0; i < 40; ++i) {
        // Rocks of radius 0.5 stand 3 apart, so each cast can meet only its own rock, and a single
        // one left behind is reported by its index.
        ASSERT_TRUE(world().lineCast({i * 3.0f, 10, 10}, {i * 3.0f, -10, 10}, hit)) << i;
        EXPECT_FALSE(world().lineCast({i * 3.0f, 10, 0}, {i * 3.0f, -10, 0}, hit)) << i;
    }
}

TEST_F(PhysicsTest, DeactivatedBodyLeavesTheWorldAndComesBack) {
    Object* box = dynamicBox("Box", {0, 0, 0}, {1, 1, 1});
    auto* rb = box->getComponent<eng::RigidBody>();
    rb->useGravity = false;
    rb->setVelocity({0, 0, 2});
    steps(1);
    box->setActive(false);
    eng::RaycastHit hit;
    EXPECT_FALSE(world().lineCast({0, 10, 0}, {0, -10, 0}, hit));
    // Time passes while the box is out of the world; the velocity read below was not set again
    // after it came back.
    steps(10);
    box->setActive(true);
    steps(1);
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4f) << "its velocity was kept";
    // Casts from 5 above wherever the box is now, as it has drifted along z since the start.
    EXPECT_TRUE(
        world().raycast(box->transform().position() + Vec3{0, 5, 0}, Vec3::down(), 10, hit));
}
