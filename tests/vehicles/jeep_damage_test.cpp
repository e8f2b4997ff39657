// What knocks cost each of the five jeeps: the damage rule on the real prefabs.
#include "jeep_test_scene.h"

#include "vehicles/car_control.h"

#include <cstdio>

using namespace offroad;
using namespace offroad::testing;

namespace {

class JeepDamage : public JeepFixture, public ::testing::WithParamInterface<int> {
protected:
    // Flat ground with a wall 2 m high across the way at z = 20.
    void loadWallScene() {
        loadInline(sceneOf(flatGround() + ",\n" + staticBox("Wall", {0, 1, 20.3f}, {30, 2, 0.6f})));
    }
    // Sets the jeep rolling (engine idle, control off) and runs until it has settled.
    float lossAfter(eng::Vec3 velocity, float seconds = 3.0f) {
        vehicle->canControl = false;
        body->setVelocity(velocity);
        run(seconds);
        return 1000 - jeep->getComponent<CarControl>()->hitPoints;
    }
    // The jeep with its middle on the z axis and the bumper that faces the wall
    // (yaw 0: the front, 180: the rear) 1.5 m before it.
    bool spawnBeforeWall(float yaw) {
        if (!spawn(GetParam(), {0, 0.6f, 0}, yaw)) return false;
        const float halfLength = jeep->getComponent<eng::JeepModel>()->length * 0.5f;
        jeep->transform().setPosition(jeep->transform().position() +
                                      eng::Vec3{0, 0, 20 - halfLength - 1.5f});
        return true;
    }
};

std::string jeepName(const ::testing::TestParamInfo<int>& info) {
    return "carJeep" + std::to_string(info.param + 1);
}

TEST_P(JeepDamage, HeadOnIntoAWallAtFifteenMetresASecond) {
    loadWallScene();
    ASSERT_TRUE(spawnBeforeWall(0));
    run(0.5f);
    const float loss = lossAfter({0, 0, 15});
    std::printf("jeep %d: head-on at 15 m/s costs %.1f hit points\n", GetParam() + 1, loss);
    EXPECT_GE(loss, 15);
    EXPECT_LE(loss, 25);
}

TEST_P(JeepDamage, ReversingIntoTheWallCostsAboutWhatTheFrontDoes) {
    loadWallScene();
    ASSERT_TRUE(spawnBeforeWall(180));
    run(0.5f);
    const float loss = lossAfter({0, 0, 8});
    std::printf("jeep %d: reversing at 8 m/s costs %.1f hit points\n", GetParam() + 1, loss);
    EXPECT_GE(loss, 15);
    EXPECT_LE(loss, 25);
}

TEST_P(JeepDamage, AKnockOnTheSideDoorCostsLittle) {
    // A post 0.4 m square beside the middle of the jeep, which slides into it.
    loadInline(sceneOf(flatGround() + ",\n" + staticBox("Post", {2, 1, 0}, {0.4f, 2, 0.4f})));
    ASSERT_TRUE(spawn(GetParam(), {0, 0.6f, 0}));
    run(0.5f);
    const float loss = lossAfter({4, 0, 0});
    std::printf("jeep %d: a knock on the side costs %.1f hit points\n", GetParam() + 1, loss);
    EXPECT_GT(loss, 0) << "the knock should count";
    EXPECT_LT(loss, 8);
}

TEST_P(JeepDamage, LandingAJumpCostsNothing) {
    loadInline(sceneOf(flatGround()));
    // Off a lip at 12 m/s from 3.5 m up: over 8 m/s down at touchdown, which
    // bottoms out the suspension.
    ASSERT_TRUE(spawn(GetParam(), {0, 4.1f, 0}));
    const float loss = lossAfter({0, 0, 12});
    std::printf("jeep %d: landing from 3.5 m costs %.1f hit points\n", GetParam() + 1, loss);
    EXPECT_EQ(loss, 0);
}

INSTANTIATE_TEST_SUITE_P(Jeeps, JeepDamage, ::testing::Range(0, 5), jeepName);

} // namespace
