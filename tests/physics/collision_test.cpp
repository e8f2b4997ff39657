/*
 * Drops or drives boxes into each other and checks the collision reports that EventLog components
 * gather. Each test attaches its logs before the first step, runs the world past the impact, then
 * compares the event strings and the stored Collision data. The two sides of a knock are read as
 * mirror images, with relative velocity and contact normals reversed.
 */
#include "physics_fixture.h"

using namespace physics_test;

TEST_F(PhysicsTest, CollisionBeginReportsSpeedAndEveryContactOnce) {
    Object* ground = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundLog = ground->addComponent<EventLog>();
    // The body's collider sits on a child object: both objects hear the knock once.
    Object* crate = object("Crate", {0, 3, 0});
    auto* rb = crate->addComponent<eng::RigidBody>();
    rb->mass = 5;
    // The position is in world space even with a parent: taken as local, the box would start at y
    // = 6 and fall 5.5 m instead of 2.5 m.
    Object* shell = object("Shell", {0, 3, 0}, crate);
    addBox(shell, {1, 1, 1});
    auto* crateLog = crate->addComponent<EventLog>();
    auto* shellLog = shell->addComponent<EventLog>();
    seconds(3);

    // The fall takes about 0.7 s of the 3 s, so a report repeated while the crate rests would show
    // here. The assert also guards the collisions[0] reads below.
    ASSERT_EQ(crateLog->events, (std::vector<std::string>{"hit Ground"}));
    EXPECT_EQ(shellLog->events, (std::vector<std::string>{"hit Ground"}));
    // The ground hears the name of the object that holds the collider, Shell, though the body
    // belongs to Crate.
    ASSERT_EQ(groundLog->events, (std::vector<std::string>{"hit Shell"}));

    const eng::Collision& hit = crateLog->collisions[0];
    // Dropped 2.5 m: about 7 m/s at impact; the ground rises towards it at that speed.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.4f);
    EXPECT_NEAR(hit.relativeVelocity.x, 0, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(hit.collider, ground->getComponent<eng::Collider>());
    ASSERT_GE(hit.contacts.size(), 4u) << "a face lands on four corners";
    for (const eng::ContactPoint& c : hit.contacts) {
        EXPECT_NEAR(c.point.y, 0, 0.1f) << "within the first step's overlap";
        EXPECT_LT(std::fabs(c.point.x), 0.55f);
        EXPECT_LT(std::fabs(c.point.z), 0.55f);
        EXPECT_TRUE(nearlyEqual(c.normal, Vec3::up())) << "from the ground towards the crate";
        EXPECT_LT(c.separation, 0.01f);
        EXPECT_EQ(c.thisCollider, shell->getComponent<eng::Collider>());
        EXPECT_EQ(c.otherCollider, ground->getComponent<eng::Collider>());
    }
    // The ground's view is the mirror image.
    const eng::Collision& seen = groundLog->collisions[0];
    EXPECT_EQ(seen.rigidbody, rb);
    EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
    EXPECT_TRUE(nearlyEqual(seen.contacts[0].normal, Vec3::down()));
    EXPECT_EQ(seen.contacts[0].thisCollider, ground->getComponent<eng::Collider>());
}

TEST_F(PhysicsTest, TwoBodiesMeetingHearEachOther) {
    Object* a = dynamicBox("A", {-3, 0, 0}, {1, 1, 1});
    Object* b = dynamicBox("B", {3, 0, 0}, {1, 1, 1});
    auto* ra = a->getComponent<eng::RigidBody>();
    auto* rbb = b->getComponent<eng::RigidBody>();
    // There is no floor here, so with gravity the boxes would fall while they close the 5 m gap.
    ra->useGravity = rbb->useGravity = false;
    ra->setVelocity({4, 0, 0});
    rbb->setVelocity({-2, 0, 0});
    auto* la = a->addComponent<EventLog>();
    auto* lb = b->addComponent<EventLog>();
    seconds(2);
    ASSERT_EQ(la->events, (std::vector<std::string>{"hit B"}));
    ASSERT_EQ(lb->events, (std::vector<std::string>{"hit A"}));
    EXPECT_EQ(la->collisions[0].rigidbody, rbb);
    // Relative velocity is the other side's minus one's own: -2 - 4 = -6 for A and 4 - (-2) = 6
    // for B.
    EXPECT_NEAR(la->collisions[0].relativeVelocity.x, -6, 1e-3f);
    EXPECT_NEAR(lb->collisions[0].relativeVelocity.x, 6, 1e-3f);
    // The normal points from the other collider towards one's own, so A, on the left, sees it
    // point left.
    EXPECT_TRUE(nearlyEqual(la->collisions[0].contacts[0].normal, Vec3::left()));
}
