// Ball joints: anchors held together, turn limits, anchors made apart drawn together,
// and joints that end cleanly when a side goes away.
#include "physics_fixture.h"

#include "platform/core/log.h"
#include "platform/physics/ball_joint.h"

#include <algorithm>

using namespace physics_test;

namespace {

class Joints : public PhysicsTest {
protected:
    // A kinematic post at (x, 0, 0) and a 1 m box hanging under it by a joint at the
    // box's top face.
    eng::BallJoint* hangBox(Vec3 limit = {45, 45, 45}, float x = 0) {
        post = object("Post", {x, 0, 0});
        addBox(post, {0.2f, 0.2f, 0.2f});
        post->addComponent<eng::RigidBody>()->isKinematic = true;
        box = dynamicBox("Box", {x, -0.5f, 0}, {1, 1, 1}, 20);
        boxBody = box->getComponent<eng::RigidBody>();
        auto* j = box->addComponent<eng::BallJoint>();
        j->anchor = {0, 0.5f, 0};
        j->connectedBody.reset(post);
        j->angularLimit = limit;
        return j;
    }
    Object* post = nullptr;
    Object* box = nullptr;
    eng::RigidBody* boxBody = nullptr;
};

} // namespace

TEST_F(Joints, HoldTheAnchorsTogetherWhileTheBodySwings) {
    eng::BallJoint* j = hangBox({80, 80, 80});
    steps(1);
    boxBody->setVelocity({3, 0, 2});
    float worstGap = 0, lowest = 0;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        worstGap = std::max(worstGap, j->anchorGap());
        lowest = std::min(lowest, box->transform().position().y);
    }
    EXPECT_TRUE(j->isJoined());
    EXPECT_LT(worstGap, 0.02f);
    // Hanging by its top face, the box's centre stays 0.5 m from the post.
    EXPECT_NEAR(eng::distance(box->transform().transformPoint({0, 0.5f, 0}), Vec3{}), 0, 0.02f);
    EXPECT_GT(lowest, -0.55f);
}

TEST_F(Joints, TurnStopsAtTheLimitAboutEachAxis) {
    struct Case {
        const char* what;
        int axis;  // of angles(): 0 x, 1 y, 2 z
        Vec3 spin; // rad/s given to the box
    } cases[] = {{"pitch", 0, {4, 0, 0}}, {"yaw", 1, {0, 4, 0}}, {"roll", 2, {0, 0, 4}}};
    eng::BallJoint* joints[3];
    for (int i = 0; i < 3; ++i)
        joints[i] = hangBox({20, 20, 20}, i * 5.0f);
    steps(1);
    for (int i = 0; i < 3; ++i)
        joints[i]->object().getComponent<eng::RigidBody>()->setAngularVelocity(cases[i].spin);
    float most[3] = {};
    for (int s = 0; s < 100; ++s) {
        steps(1);
        for (int i = 0; i < 3; ++i) {
            Vec3 a = joints[i]->angles();
            float v[3] = {a.x, a.y, a.z};
            most[i] = std::max(most[i], std::fabs(v[cases[i].axis]));
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_GT(most[i], 15) << "the spin should reach the limit";
        EXPECT_LT(most[i], 22.5f);
    }
}

TEST_F(Joints, AnchorsMadeApartComeTogetherAtCloseSpeed) {
    world().setGravity({0, 0, 0});
    Object* a = dynamicBox("A", {0, 0, 0}, {1, 1, 1}, 100);
    Object* b = dynamicBox("B", {0, 0, 3}, {1, 1, 1}, 100);
    auto* j = a->addComponent<eng::BallJoint>();
    j->anchor = {0, 0, 1};
    j->connectedAnchor = {0, 0, -1};
    j->connectedBody.reset(b);
    j->closeSpeed = 1;
    steps(1);
    EXPECT_TRUE(j->isJoined());
    EXPECT_NEAR(j->anchorGap(), 1, 0.05f) << "no snap when the joint is made";
    seconds(0.5f);
    EXPECT_NEAR(j->anchorGap(), 0.5f, 0.06f);
    seconds(0.7f);
    EXPECT_LT(j->anchorGap(), 0.02f);
    EXPECT_LT(a->getComponent<eng::RigidBody>()->velocity().magnitude(), 1.0f);
}

TEST_F(Joints, EndWhenASideGoesAwayAndSurviveRebuiltBodies) {
    eng::BallJoint* j = hangBox();
    steps(2);
    ASSERT_TRUE(j->isJoined());
    // A new collider rebuilds the box's body: the joint is made again where it is.
    addBox(object("Fin", {0, -0.5f, 0.6f}, box), {0.1f, 0.4f, 0.2f});
    steps(20);
    EXPECT_TRUE(j->isJoined());
    EXPECT_LT(j->anchorGap(), 0.02f);

    j->connectedBody.reset();
    steps(20);
    EXPECT_FALSE(j->isJoined());
    EXPECT_LT(box->transform().position().y, -1) << "released, the box falls";

    // Joined again, then the post is destroyed.
    box->getComponent<eng::RigidBody>()->teleport({0, -0.5f, 0}, Quat::identity());
    j->connectedBody.reset(post);
    steps(2);
    EXPECT_TRUE(j->isJoined());
    engine.destroy(post);
    steps(5);
    EXPECT_FALSE(j->isJoined());

    // Joined to its own body: no joint, and a warning.
    eng::LogCapture log;
    j->connectedBody.reset(box);
    steps(2);
    EXPECT_FALSE(j->isJoined());
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "same body"));
}
