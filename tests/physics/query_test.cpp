/*
 * Sends lines, rays and spheres through small scenes and compares what they strike with distances
 * worked out by hand. The scenes are queried as soon as they are built, except for the mesh test,
 * which steps the world to let a capsule land and to bring in a replaced mesh. Most checks read a
 * RaycastHit that the query fills in, so the query's result is tested before the hit is used.
 */
#include "physics_fixture.h"

#include "platform/physics/raycast_hit.h"

using namespace physics_test;

TEST_F(PhysicsTest, LineCastFindsTheNearestColliderAndItsDistance) {
    // 51 samples 2 m apart make 50 cells, so the terrain covers -50 to 50 on both axes at height
    // 1.
    terrain({-50, 0, -50}, 51, 2.0f, [](float, float) { return 1.0f; });
    staticBox("Crate", {0, 2, 0}, {2, 2, 2});
    Object* ball = object("Ball", {10, 5, 0});
    ball->addComponent<eng::SphereCollider>()->radius = 1;
    struct Case {
        Vec3 from, to;
        bool hits;
        const char* what;
        float distance;
        Vec3 normal;
    };
    // The distances follow from the surfaces: the crate's top is at y = 3, so 10 - 3 = 7, and its
    // left face at x = -1, so 4 from x = -5. The ball's top is at y = 6, 4 below the start. The
    // last line ends at y = 2, a metre above the terrain.
    const Case cases[] = {
        {{0, 10, 0}, {0, -10, 0}, true, "Crate", 7, Vec3::up()},
        {{-5, 2, 0}, {5, 2, 0}, true, "Crate", 4, Vec3::left()},
        {{20, 10, 0}, {20, -10, 0}, true, "Terrain", 9, Vec3::up()},
        {{10, 10, 0}, {10, 0, 0}, true, "Ball", 4, Vec3::up()},
        {{20, 10, 0}, {20, 2, 0}, false, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::RaycastHit hit;
        ASSERT_EQ(world().lineCast(c.from, c.to, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider->object().name(), c.what);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_TRUE(nearlyEqual(hit.normal, c.normal));
        EXPECT_TRUE(nearlyEqual(hit.point, c.from + (c.to - c.from).normalized() * c.distance));
    }
    eng::RaycastHit hit;
    // The direction has length 3, yet the distance must come back in metres as 7; counted in
    // lengths of the direction it would be 7 / 3.
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -3, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 7, 1e-3f);
    EXPECT_FALSE(world().raycast({0, 10, 0}, Vec3::down(), 6.5f, hit)) << "too short";
}

TEST_F(PhysicsTest, CastsFilterByLayerAndSkipTriggersUnlessAsked) {
    Object* low = staticBox("Low", {0, 0, 0}, {2, 1, 2});
    low->setLayer(8);
    staticBox("Ground", {0, -5, 0}, {20, 1, 20});
    // The zone spans y 2.5 to 3.5, above Low's top at 0.5, so a line from above meets it first
    // whenever triggers count.
    triggerBox("Zone", {0, 3, 0}, {4, 1, 4});
    eng::RaycastHit hit;
    ASSERT_TRUE(world().lineCast({0, 10, 0}, {0, -10, 0}, hit));
    EXPECT_EQ(hit.collider->object().name(), "Low") << "triggers are skipped";
    ASSERT_TRUE(
        world().lineCast({0, 10, 0}, {0, -10, 0}, hit, eng::kAllLayers, eng::TriggerQuery::Hit));
    EXPECT_EQ(hit.collider->object().name(), "Zone");
    // Layer masks have one bit per layer: 1 << 8 picks layer 8 and its complement picks all the
    // others.
    ASSERT_TRUE(world().lineCast({0, 10, 0}, {0, -10, 0}, hit, ~(1 << 8)));
    EXPECT_EQ(hit.collider->object().name(), "Ground") << "layer 8 masked out";
    ASSERT_TRUE(world().lineCast({0, 10, 0}, {0, -10, 0}, hit, 1 << 8));
    EXPECT_EQ(hit.collider->object().name(), "Low");
}

TEST_F(PhysicsTest, SphereCastStopsWhereTheSphereTouches) {
    staticBox("Wall", {0, 0, 10}, {10, 10, 1});
    eng::RaycastHit hit;
    ASSERT_TRUE(world().sphereCast({0, 0, 0}, 0.5f, Vec3::forward(), 20, hit));
    EXPECT_EQ(hit.collider->object().name(), "Wall");
    // The distance is how far the sphere's centre travels: the wall's face is at z = 9.5, less the
    // radius 0.5, which gives 9. The hit point lies on the wall itself.
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);
    EXPECT_TRUE(nearlyEqual(hit.normal, Vec3::back()));
    EXPECT_FALSE(world().sphereCast({0, 0, 0}, 0.5f, Vec3::back(), 20, hit));
}

TEST_F(PhysicsTest, MeshAndCapsuleColliders) {
    // A concave mesh floor of two triangles, 10 m square at y = 1.
    Object* floor = object("Floor", {0, 0, 0});
    auto* mesh = floor->addComponent<eng::MeshCollider>();
    // Both index triples are wound so that the cross product of their edges points up, the side
    // the capsule lands on.
    mesh->setMesh({{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}, {-5, 1, 5}}, {0, 2, 1, 0, 3, 2});
    Object* pill = object("Pill", {0, 5, 0});
    auto* cap = pill->addComponent<eng::CapsuleCollider>();
    cap->radius = 0.5f;
    // The height includes the round ends, so the standing capsule's centre rests 1 m above the
    // floor at y = 1, which gives 2.
    cap->height = 2;
    cap->direction = 1;
    // Without this the capsule could tip over from its round end, and its centre would come to
    // rest lower.
    pill->addComponent<eng::RigidBody>()->freezeRotation = true;
    seconds(3);
    EXPECT_NEAR(pill->transform().position().y, 2.0f, 0.03f) << "standing on its end";
    eng::RaycastHit hit;
    ASSERT_TRUE(world().lineCast({3, 5, 3}, {3, -5, 3}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    // A new mesh replaces the old one at the next step.
    mesh->setMesh({{-5, 2, -5}, {5, 2, -5}, {5, 2, 5}, {-5, 2, 5}}, {0, 2, 1, 0, 3, 2});
    steps(1);
    ASSERT_TRUE(world().lineCast({3, 5, 3}, {3, -5, 3}, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
}
