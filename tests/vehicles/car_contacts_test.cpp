/*
 * Checks how the jeep's scripts answer knocks and trigger zones: hit points lost, contact points
 * kept, smoke and fire, race flags, ground drag and crash sounds. Apart from the clip picker and
 * the last test, the handlers are called by hand with built collisions or zone colliders, so the
 * results follow from the values passed in. What is checked once a frame, such as smoke or a
 * wreck, needs a step() after the hit points change. The last test lets the physics world find the
 * overlaps itself, which shows that the handlers are reached that way too.
 */
#include "platform/audio/audio_clip.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "support/scene_fixture.h"
#include "vehicles/car_control.h"
#include "vehicles/crash_sounds.h"
#include "vehicles/drag_trigger_script.h"

using namespace offroad;
using namespace offroad::testing;
using eng::Vec3;

namespace {

// A jeep root turned and moved away from the origin, so local and world differ,
// with its smoke and fire effects, and a few zones to touch.
const char* kJeepScene = R"({"objects": [
  {"name": "Jeep", "position": [5, 1, 2], "rotation": [0, 90, 0],
   "components": [{"class": "Rigidbody", "fields": {"mass": 1500, "drag": 0.01, "angularDrag": 0.01, "useGravity": false}},
                  {"class": "CarControl", "fields": {"fire": "Jeep/fire", "smoke": "Jeep/smoke"}},
                  {"class": "DragTriggerScript", "fields": {"rb": "Jeep"}}],
   "children": [{"name": "fire", "active": false}, {"name": "smoke", "active": false}]},
  {"name": "StartZone", "tag": "Start", "position": [100, 0, 0], "components": [{"class": "BoxCollider", "fields": {"isTrigger": true}}]},
  {"name": "FinishZone", "tag": "Finish", "position": [200, 0, 0], "components": [{"class": "BoxCollider", "fields": {"isTrigger": true}}]},
  {"name": "Mud", "tag": "mud", "position": [300, 0, 0], "components": [{"class": "BoxCollider", "fields": {"isTrigger": true}}]},
  {"name": "Snow", "tag": "snow", "position": [400, 0, 0], "components": [{"class": "BoxCollider", "fields": {"isTrigger": true}}]},
  {"name": "Wall", "position": [500, 0, 0], "components": [{"class": "BoxCollider"}]}
]})";

// The scene is loaded afresh for each test, so flags and drag do not carry over between tests. The
// pointers are borrowed from that scene and are not freed here.
class CarContacts : public SceneFixture {
protected:
    CarContacts() {
        loadInline(kJeepScene);
        jeep = find("Jeep");
        car = jeep->getComponent<CarControl>();
        body = jeep->getComponent<eng::RigidBody>();
        drag = jeep->getComponent<DragTriggerScript>();
    }
    // The name must belong to a scene object with a collider, as both results are dereferenced
    // unchecked.
    eng::Collider& zone(const char* name) { return *find(name)->getComponent<eng::Collider>(); }
    // A collision whose contacts are given in the jeep's local frame.
    eng::Collision knock(float speed, std::vector<Vec3> localContacts) {
        eng::Collision c;
        c.collider = &zone("Wall");
        // (0.6, 0, 0.8) has length 1, since 0.36 + 0.64 = 1, so `speed` is the length of the
        // relative velocity, spread over two axes.
        c.relativeVelocity = Vec3{0.6f, 0, 0.8f} * speed;
        for (Vec3 p : localContacts) {
            eng::ContactPoint cp;
            // The handler gets contacts in world space. With the jeep at (5, 1, 2) and turned 90
            // degrees, local (0.5, 0, -1) becomes world (4, 1, 1.5), so mixing up the frames would
            // change the z that the damage depends on.
            cp.point = jeep->transform().transformPoint(p);
            c.contacts.push_back(cp);
        }
        return c;
    }
    eng::Object* jeep = nullptr;
    CarControl* car = nullptr;
    eng::RigidBody* body = nullptr;
    DragTriggerScript* drag = nullptr;
};

} // namespace

TEST_F(CarContacts, DamageRule) {
    struct Case {
        const char* what;
        float speed;
        std::vector<Vec3> contacts;
        float loss;
    };
    // The losses fit 20 - 10 * z for the last contact's local z: 40 at -2, 30 at -1, 20 at 0 and
    // nothing at 2. Speed only decides whether a knock counts at all.
    const Case cases[] = {
        {"2 m/s does nothing", 2.0f, {{0.5f, 0, -1}}, 0},
        {"2.1 m/s at z -1 costs 30", 2.1f, {{0.5f, 0, -1}}, 30},
        {"z 2 costs nothing", 5, {{0, 0, 2}}, 0},
        {"z 0 costs 20", 5, {{0, 0, 0}}, 20},
        {"z -2 costs 40, whatever the speed", 50, {{0, 0, -2}}, 40},
        {"the last contact low under the jeep costs nothing", 5, {{0, 1, -2}, {0, -0.401f, -2}}, 0},
        {"only the last contact counts", 5, {{0, -1, 0}, {0, 0.5f, -1}}, 30},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one jeep, so each loss is measured from the hit points just before its
        // own knock.
        float before = car->hitPoints;
        car->onCollisionBegin(knock(c.speed, c.contacts));
        EXPECT_NEAR(before - car->hitPoints, c.loss, 1e-3f);
    }
}

TEST_F(CarContacts, ContactPointsAreKeptInBothFrames) {
    car->onCollisionBegin(knock(3, {{1, 0.2f, 0.5f}, {0.5f, 0, -1}}));
    EXPECT_NEAR(car->contPointCoord.x, 0.5f, 1e-4f);
    EXPECT_NEAR(car->contPointCoord.z, -1.0f, 1e-4f);
    EXPECT_TRUE(nearlyEqual(car->point, jeep->transform().transformPoint({0.5f, 0, -1})));
    // A knock reported without contact points reuses the previous point.
    float before = car->hitPoints;
    car->onCollisionBegin(knock(3, {}));
    EXPECT_NEAR(car->contPointCoord.z, -1.0f, 1e-4f);
    // The kept z of -1 also sets the price: 20 + 10 = 30, where a point reset to the origin would
    // cost 20.
    EXPECT_NEAR(before - car->hitPoints, 30, 1e-3f);
    // A soft knock changes neither point.
    car->onCollisionBegin(knock(1, {{0, 0, 0}}));
    // Had the 1 m/s knock been stored, z would now be 0.
    EXPECT_NEAR(car->contPointCoord.z, -1.0f, 1e-4f);
}

TEST_F(CarContacts, SmokeThenFireAndWreckHoldsAtMinusOne) {
    eng::Object* smoke = find("Jeep/smoke");
    eng::Object* fire = find("Jeep/fire");
    // 200 is still without smoke and 199 has it. The step after each change is needed because the
    // effects are switched by the frame's check.
    car->hitPoints = 200;
    step(1);
    EXPECT_FALSE(smoke->activeSelf());
    car->hitPoints = 199;
    step(1);
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_TRUE(car->isAlife);
    // -0.5 is below zero but above -1, so the -1 read afterwards must have been set by the wreck
    // check.
    car->hitPoints = -0.5f;
    step(1);
    EXPECT_FALSE(car->isAlife);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_EQ(car->hitPoints, -1);
    // Further knocks go below -1 until the next frame's check.
    car->onCollisionBegin(knock(5, {{0, 0, 0}}));
    // -1 less the 20 for a contact at z 0; the knock handler itself does not clamp.
    EXPECT_EQ(car->hitPoints, -21);
    step(1);
    EXPECT_EQ(car->hitPoints, -1);
}

TEST_F(CarContacts, RaceFlagsOnlyEverBecomeTrue) {
    // Entering StartZone a second time, after leaving it and touching mud, would show up a flag
    // that toggles or is cleared on leaving.
    car->onTriggerBegin(zone("FinishZone"));
    EXPECT_TRUE(car->isFinish);
    EXPECT_FALSE(car->isStart) << "finish before start sets the finish alone";
    car->onTriggerBegin(zone("StartZone"));
    car->onTriggerEnd(zone("StartZone"));
    car->onTriggerBegin(zone("Mud"));
    car->onTriggerBegin(zone("StartZone"));
    EXPECT_TRUE(car->isStart);
    EXPECT_TRUE(car->isFinish);
}

TEST_F(CarContacts, GroundDragInMudAndSnow) {
    struct Case {
        const char* zone;
        bool enter;
        float drag, angularDrag;
    };
    // Snow after mud changes nothing; leaving mud drops to 0.01 although still in snow.
    const Case sequence[] = {
        {"Snow", true, 1, 0.3f},       {"Mud", true, 3, 0.3f},        {"Snow", true, 3, 0.3f},
        {"Mud", false, 0.01f, 0.01f},  {"Snow", false, 0.01f, 0.01f}, {"Mud", true, 3, 0.3f},
        {"StartZone", false, 3, 0.3f},
    };
    // The rows run in order on one body, so each expected drag depends on the rows before it. The
    // last one leaves a zone that is neither mud nor snow and must keep the mud's 3 and 0.3.
    for (auto& s : sequence) {
        SCOPED_TRACE(std::string(s.enter ? "enter " : "leave ") + s.zone);
        if (s.enter)
            drag->onTriggerBegin(zone(s.zone));
        else
            drag->onTriggerEnd(zone(s.zone));
        EXPECT_FLOAT_EQ(body->drag, s.drag);
        EXPECT_FLOAT_EQ(body->angularDrag, s.angularDrag);
    }
}

TEST(CrashSounds, NeverPicksTheLastOfTwoOrMore) {
    eng::Random random(3);
    struct Case {
        int clips;
        std::vector<int> allowed;
    };
    const Case cases[] = {{0, {-1}}, {1, {0}}, {2, {0}}, {3, {0, 1}}, {5, {0, 1, 2, 3}}};
    for (auto& c : cases) {
        // Six slots cover every index of a list of up to five clips, and the ASSERT ends the test
        // before a wrong index could be counted.
        std::vector<int> seen(6, 0);
        // Enough draws to make a missed clip very unlikely: four clips picked evenly would each
        // come up about 100 times.
        for (int i = 0; i < 400; ++i) {
            int k = crashSounds::pickClip(random, c.clips);
            ASSERT_TRUE(std::find(c.allowed.begin(), c.allowed.end(), k) != c.allowed.end()) << k;
            if (k >= 0) ++seen[k];
        }
        for (int k : c.allowed) {
            if (k >= 0) {
                EXPECT_GT(seen[k], 0) << "clip " << k << " of " << c.clips;
            }
        }
    }
}

TEST_F(CarContacts, CrashSoundsPlayAtTheirPlaceOrNotAtAll) {
    auto* sounds = jeep->addComponent<crashSounds>();
    // A sound that plays adds a root object, so the number of roots tells whether one did. No
    // frame is stepped in between that could change it.
    size_t objectsBefore = engine().roots().size();
    sounds->onTriggerBegin(zone("Mud"));
    EXPECT_EQ(engine().roots().size(), objectsBefore) << "no clips: nothing plays";
    auto clip = eng::AudioClip::fromSamples(std::vector<float>(22050, 0.1f), 1, 22050);
    // All three entries are the same clip, so the random pick cannot affect the result.
    sounds->sounds = {clip, clip, clip};
    sounds->onTriggerBegin(zone("Mud"));
    EXPECT_EQ(engine().roots().size(), objectsBefore + 1) << "a one-shot at the jeep";
    EXPECT_TRUE(
        nearlyEqual(engine().roots().back()->transform().position(), jeep->transform().position()));
}

TEST_F(CarContacts, ZonesAreNoticedThroughThePhysicsWorld) {
    // The jeep gets a body collider and drives through the start zone and the mud.
    auto* box = jeep->addComponent<eng::BoxCollider>();
    // The jeep's yaw of 90 degrees lays the 4 m length along world x, the way it drives.
    box->size = {2, 1.5f, 4};
    jeep->transform().setPosition({90, 0, 0});
    body->setVelocity({20, 0, 0});
    find("StartZone")->getComponent<eng::BoxCollider>()->size = {2, 10, 10};
    // From x = 90 at 20 m/s it gets to about 110, past the start zone at 99 to 101 and well short
    // of the finish at 200.
    stepSeconds(1.0f);
    EXPECT_TRUE(car->isStart);
    EXPECT_FALSE(car->isFinish);
    // Here the jeep reaches from 297 to 301 and already overlaps the mud at 298 to 302; half a
    // second at 0.5 m/s keeps it inside.
    jeep->transform().setPosition({299, 0, 0});
    find("Mud")->getComponent<eng::BoxCollider>()->size = {4, 10, 10};
    body->setVelocity({0.5f, 0, 0});
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(body->drag, 3);
    body->setVelocity({20, 0, 0});
    // The tail has to pass x = 302, nearly 5 m on, with the mud's drag slowing the jeep until
    // then.
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(body->drag, 0.01f) << "left the mud";
}
