// Small scene effects: the siren's blink, self-removing skid marks and the marks a
// sliding jeep lays, the trigger that shows a car while something is near it, and the
// data-only marker components.
#include "jeep_test_scene.h"

#include "platform/core/engine.h"
#include "platform/data/component_registry.h"
#include "platform/data/json.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "support/scene_fixture.h"
#include "vehicles/car_bot_script.h"
#include "vehicles/destroy_skidmark.h"
#include "vehicles/siren_light_script.h"
#include "vehicles/skid_marks.h"
#include "vehicles/visible_trigger_script.h"

#include <algorithm>
#include <cmath>

using namespace offroad;
using eng::Json;
using eng::Vec3;

namespace {

class SceneEffects : public offroad::testing::SceneFixture {
protected:
    void load(const Json& objects) { loadInline(Json{{"objects", objects}}.dump()); }
    float now() { return engine().time().time; }
};

// ---------------------------------------------------------------- sirenLightScript

TEST_F(SceneEffects, ASirenIsDarkForItsStopTimeThenLitForItsLightTime) {
    load(Json::array(
        {{{"name", "Viewer"}, {"position", {0, 1, -10}}},
         {{"name", "Siren"},
          {"position", {0, 2, 0}},
          {"components",
           Json::array(
               {{{"class", "MeshFilter"}, {"fields", {{"mesh", "sphere"}}}},
                {{"class", "MeshRenderer"}},
                {{"class", "sirenLightScript"},
                 {"fields", {{"lightTime", 0.5}, {"stopTime", 1}, {"camera", "Viewer"}}}}})}}}));
    eng::Object* siren = find("Siren");
    auto* lamp = siren->getComponent<eng::MeshRenderer>();
    auto* script = siren->getComponent<sirenLightScript>();
    const float start = script->startTime;
    const float frame = 1.0f / 60.0f;
    // Each switch: the time since the last one, in the order dark, lit, dark, lit.
    std::vector<float> phases;
    float last = start;
    bool lit = lamp->enabled();
    EXPECT_FALSE(lit) << "dark from its first frame";
    while (phases.size() < 4) {
        step(1);
        if (lamp->enabled() == lit) continue;
        lit = lamp->enabled();
        EXPECT_EQ(script->isLight, lit);
        phases.push_back(now() - last);
        last = now();
    }
    for (size_t i = 0; i < phases.size(); ++i) {
        const float wanted = i % 2 == 0 ? 1.0f : 0.5f;
        EXPECT_GT(phases[i], wanted - 1e-4f) << "phase " << i << " lasts at least its time";
        EXPECT_LE(phases[i], wanted + frame + 1e-4f) << "and at most a frame longer";
    }
    // It faces the viewer.
    Vec3 toViewer = (Vec3{0, 1, -10} - siren->transform().position()).normalized();
    EXPECT_GT(siren->transform().forward().dot(toViewer), 0.999f);
}

TEST_F(SceneEffects, TheRescueJeepsRedAndBlueLampsFlashInTurn) {
    load(Json::array({{{"prefab", "Cars/rescueJeepPrefab"}, {"name", "Rescue"}}}));
    auto* red = find("Rescue/SirenRed")->getComponent<eng::MeshRenderer>();
    auto* blue = find("Rescue/SirenBlue")->getComponent<eng::MeshRenderer>();
    int redLit = 0, blueLit = 0, together = 0;
    for (int frame = 0; frame < 300; ++frame) { // 5 s
        step(1);
        redLit += red->enabled();
        blueLit += blue->enabled();
        together += red->enabled() && blue->enabled();
    }
    // Each lit about half the time; both at once only on a frame where they swap.
    EXPECT_GT(redLit, 100);
    EXPECT_GT(blueLit, 100);
    EXPECT_LE(together, 12);
}

// ---------------------------------------------------------------- destroySkidmark

TEST_F(SceneEffects, ASkidMarkGoesAtTheFirstPhysicsStepAfterItsLifeAndStaysWhilePaused) {
    load(Json::array({{{"name", "Mark"},
                       {"components", Json::array({{{"class", "destroySkidmark"},
                                                    {"fields", {{"lifeTime", 1}}}}})}}}));
    const float born = now();
    const float dt = engine().time().fixedDeltaTime; // frames of one physics step each
    // Most of its life, then a pause that outlasts the rest of it in real time.
    while (now() + dt < born + 0.9f)
        step(1, dt);
    engine().time().timeScale = 0;
    step(120, dt);
    ASSERT_NE(find("Mark"), nullptr) << "a paused game clears no marks";
    engine().time().timeScale = 1;
    float goneAt = 0;
    for (int i = 0; i < 20 && !goneAt; ++i) {
        step(1, dt);
        if (!find("Mark")) goneAt = now();
    }
    ASSERT_GT(goneAt, 0) << "never went";
    EXPECT_GT(goneAt - born, 1.0f) << "it lived its whole second";
    EXPECT_LE(goneAt - born, 1.0f + dt + 1e-4f) << "and went at the first step after it";
}

// ---------------------------------------------------------------- visibleTriggerScript

class VisibleTrigger : public SceneEffects {
protected:
    // A parked car, the trigger zone that follows it, and two bodies on the +x axis.
    void loadZone() {
        Json box = {{"class", "BoxCollider"}, {"fields", {{"size", {1, 1, 1}}}}};
        Json body = {{"class", "Rigidbody"}, {"fields", {{"useGravity", false}}}};
        load(Json::array({
            {{"name", "ParkedCar"}, {"position", {0, 0, 0}}},
            {{"name", "Zone"},
             {"position", {30, 0, 0}},
             {"components", Json::array({{{"class", "BoxCollider"},
                                          {"fields", {{"size", {4, 4, 4}}, {"isTrigger", true}}}},
                                         {{"class", "visibleTriggerScript"},
                                          {"fields", {{"car", "ParkedCar"}}}}})}},
            {{"name", "JeepA"}, {"position", {-6, 0, 0}}, {"components", Json::array({box, body})}},
            {{"name", "JeepB"}, {"position", {-8, 0, 0}}, {"components", Json::array({box, body})}},
        }));
        find("ParkedCar")->setActive(false);
    }
    void drive(const std::string& name, Vec3 velocity) {
        find(name)->getComponent<eng::RigidBody>()->setVelocity(velocity);
    }
    bool carShown() { return find("ParkedCar")->activeSelf(); }
};

TEST_F(VisibleTrigger, TheZoneFollowsTheCarAndTheFirstToLeaveHidesIt) {
    loadZone();
    step(2);
    EXPECT_EQ(find("Zone")->transform().position(), Vec3(0, 0, 0))
        << "the zone moved onto the hidden car";
    drive("JeepA", {4, 0, 0});
    drive("JeepB", {4, 0, 0});
    stepSeconds(1.0f); // A enters
    EXPECT_TRUE(carShown());
    stepSeconds(0.8f); // both inside
    ASSERT_TRUE(carShown());
    drive("JeepB", {0, 0, 0}); // B stays inside
    stepSeconds(1.5f);         // A leaves
    EXPECT_FALSE(carShown()) << "the first to leave hides the car though B is still inside";
    // The hidden car keeps its place, and the zone keeps following it.
    find("ParkedCar")->transform().setPosition({1, 0, 0});
    step(2);
    EXPECT_EQ(find("Zone")->transform().position(), Vec3(1, 0, 0));
}

// ---------------------------------------------------------------- SkidMarks

TEST_F(SceneEffects, ASlidingJeepLaysMarksUpToItsBudget) {
    loadScene("testdrive");
    eng::Object* jeep = engine().findWithTag("Player");
    ASSERT_NE(jeep, nullptr);
    jeep = &jeep->transform().root()->object();
    auto* marks = jeep->getComponent<SkidMarks>();
    ASSERT_NE(marks, nullptr) << "every jeep prefab leaves skid marks";
    marks->maxMarks = 12;
    marks->lifeTime = 100;
    stepSeconds(1.0f); // settled on its wheels
    EXPECT_EQ(marks->markCount(), 0) << "standing still leaves no marks";
    // Thrown sideways: the tyres slide across the ground.
    auto* rb = jeep->getComponent<eng::RigidBody>();
    rb->setVelocity(jeep->transform().right() * 12.0f);
    stepSeconds(0.6f);
    EXPECT_GT(marks->markCount(), 0);
    for (int i = 0; i < 4; ++i) {
        rb->setVelocity(jeep->transform().right() * 12.0f);
        stepSeconds(0.5f);
        EXPECT_LE(marks->markCount(), 12);
    }
    EXPECT_EQ(marks->markCount(), 12) << "a long slide fills the budget and no more";
    int lying = 0;
    for (eng::Object* root : engine().roots())
        if (root->name() == "Skidmark" && !root->isPendingDestroy()) ++lying;
    EXPECT_EQ(lying, 12);
}

// Each jeep thrown sideways on flat ground (top at y = 0) leaves its marks on the ground
// along its wheels' lines, front and rear: where the tyres touch, not where the jeep's
// origin (2 m behind the middle, above the wheels) is.
class SlidingJeep : public offroad::testing::JeepFixture {
protected:
    // Settles `car` on its wheels, then throws it sideways at 12 m/s and checks the
    // marks: none while it stands, then on the ground in its wheels' tracks.
    void expectMarksInItsTracks(eng::Object* car) {
        auto* marks = car->getComponent<SkidMarks>();
        ASSERT_NE(marks, nullptr);
        marks->lifeTime = 100;
        run(1.0f);
        EXPECT_EQ(marks->markCount(), 0) << "standing still leaves no marks";
        car->getComponent<eng::RigidBody>()->setVelocity(car->transform().right() * 12.0f);
        run(0.4f);
        std::vector<eng::WheelCollider*> wheels;
        car->getComponentsInChildren(wheels, true);
        ASSERT_EQ(wheels.size(), 4u);
        // Each wheel's line along the slide: its centre's z, world metres.
        std::vector<float> lines;
        for (eng::WheelCollider* w : wheels) {
            Vec3 centre;
            eng::Quat turn;
            w->getWorldPose(centre, turn);
            lines.push_back(centre.z);
        }
        const float middle = (*std::min_element(lines.begin(), lines.end()) +
                              *std::max_element(lines.begin(), lines.end())) *
                             0.5f;
        int front = 0, rear = 0;
        for (eng::Object* root : engine().roots()) {
            if (root->name() != "Skidmark" || root->isPendingDestroy()) continue;
            const Vec3 at = root->transform().position();
            EXPECT_NEAR(at.y, 0.02f, 0.02f) << "just above the ground";
            float nearest = 1e9f;
            for (float z : lines)
                nearest = std::min(nearest, std::abs(at.z - z));
            EXPECT_LT(nearest, 0.3f) << "in a wheel's track, mark at z " << at.z;
            (at.z > middle ? front : rear)++;
        }
        EXPECT_EQ(front + rear, marks->markCount()) << "every mark lying is this car's";
        EXPECT_GT(front, 0) << "the front wheels slide";
        EXPECT_GT(rear, 0) << "the rear wheels slide";
    }
};

TEST_F(SlidingJeep, MarksLieOnTheGroundInTheWheelsTracks) {
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE("carJeep" + std::to_string(index + 1));
        loadInline(offroad::testing::sceneOf(offroad::testing::flatGround()));
        ASSERT_TRUE(spawn(index, {0, 0.6f, 0}));
        vehicle->canControl = false;
        expectMarksInItsTracks(jeep);
    }
}

// A rival has no vehicle controller: its bot drives the wheel colliders, and its marks
// come from the wheels alone. With no route the bot holds its brakes, as a rival does
// at the end of a random walk.
TEST_F(SlidingJeep, ARivalSlidingSidewaysLaysMarksInItsWheelsTracks) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("rivalJeep" + std::to_string(n));
        loadInline(offroad::testing::sceneOf(offroad::testing::flatGround()));
        const eng::Prefab* prefab =
            eng::loadPrefab("Rivals/rivalJeep" + std::to_string(n) + "Prefab");
        ASSERT_NE(prefab, nullptr);
        eng::Object* rival = eng::instantiate(engine(), *prefab, {0, 0.6f, 0}, {});
        ASSERT_NE(rival, nullptr);
        EXPECT_EQ(rival->getComponent<eng::VehicleController>(), nullptr);
        ASSERT_NE(rival->getComponent<carBotScript>(), nullptr);
        expectMarksInItsTracks(rival);
    }
}

// ---------------------------------------------------------------- data-only markers

TEST_F(SceneEffects, MarkerComponentsLoadFromSceneData) {
    load(Json::array(
        {{{"name", "A"}},
         {{"name", "Markers"},
          {"components",
           Json::array({{{"class", "checkPointScript"}, {"fields", {{"checkPoints", {"A"}}}}},
                        {{"class", "targetsScript"}, {"fields", {{"targets", {"A", "A"}}}}},
                        {{"class", "carParentScript"}, {"fields", {{"target", "A"}}}},
                        {{"class", "TerrainRand"},
                         {"fields", {{"prefab", "A"}, {"count", 50}, {"randomRotationY", 360}}}},
                        {{"class", "waterScript"}},
                        {{"class", "buttonControl"}}})}}}));
    ASSERT_FALSE(engine().lastLoadFailed());
    EXPECT_EQ(find("Markers")->components().size(), 6u);
}

} // namespace
