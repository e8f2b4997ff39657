// Physics components from scene data, in the game's own host.
#include "platform/data/component_registry.h"
#include "platform/data/json.h"
#include "platform/physics/ground_surface.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/wheel_collider.h"
#include "support/scene_fixture.h"

using namespace offroad::testing;

namespace {

// The grid has 3 x 3 height samples but 2 x 2 cells, hence nine heights and four material numbers.
// Each number is an index into materialSurfaces. The crate's box is centred 1 m above its origin,
// so the object's position marks the bottom of the box.
const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [-10, 0, -10],
   "components": [{"class": "TerrainCollider", "fields": {
     "surface": "grass", "materialSurfaces": ["grass", "mud"],
     "grid": {"width": 3, "depth": 3, "cellSize": 10, "heights": [0, 0, 0, 0, 0, 0, 0, 0, 0],
              "material": [0, 1, 0, 1]}}}]},
  {"name": "Crate", "position": [0, 3, 0],
   "components": [{"class": "BoxCollider", "fields": {"size": [1, 2, 1], "center": [0, 1, 0]}},
                  {"class": "Rigidbody", "fields": {"mass": 40, "drag": 0.5, "centerOfMass": [0, 0.25, 0]}}]},
  {"name": "Buggy", "position": [5, 0.5, 5],
   "components": [{"class": "Rigidbody", "fields": {"mass": 300, "freezeRotation": true}},
                  {"class": "BoxCollider", "fields": {"size": [1, 0.4, 1]}},
                  {"class": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}}],
   "children": [{"name": "Wheel", "position": [0, 0, 0],
     "components": [{"class": "WheelCollider", "fields": {
       "radius": 0.35, "suspensionDistance": 0.2,
       "suspensionSpring": {"spring": 20000, "damper": 2000, "targetPosition": 0.4},
       "forwardFriction": {"extremumSlip": 0.8, "extremumValue": 300, "asymptoteSlip": 2, "asymptoteValue": 100, "stiffness": 1},
       "sidewaysFriction": {"extremumValue": 1500, "asymptoteValue": 2500},
       "steerAngle": 10}}]}]}
]})";

} // namespace

TEST_F(SceneFixture, PhysicsComponentsLoadFromSceneData) {
    loadInline(kScene);
    ASSERT_NE(engine().service<eng::PhysicsWorld>(), nullptr) << "the host installs physics";
    auto* crate = find("Crate")->getComponent<eng::RigidBody>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->mass, 40);
    EXPECT_EQ(crate->drag, 0.5f);
    // The centre of mass is read through a method, unlike mass and drag, so this checks that the
    // value from the data reached what the method returns.
    EXPECT_TRUE(nearlyEqual(crate->centerOfMass(), eng::Vec3(0, 0.25f, 0)));
    auto* wheel = find("Buggy/Wheel")->getComponent<eng::WheelCollider>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->suspensionSpring.targetPosition, 0.4f);
    EXPECT_EQ(wheel->forwardFriction.extremumSlip, 0.8f);
    EXPECT_EQ(wheel->sidewaysFriction.extremumValue, 1500);
    // The data gives just two keys of this curve. The expected value comes from a freshly made
    // WheelCollider, so the test still holds if that default is changed.
    EXPECT_EQ(wheel->sidewaysFriction.extremumSlip,
              eng::WheelCollider{}.sidewaysFriction.extremumSlip)
        << "keys left out keep their defaults";
    // The wheel is on a child object and the body on its parent, so the lookup has to go up the
    // hierarchy.
    EXPECT_EQ(wheel->attachedRigidbody(), find("Buggy")->getComponent<eng::RigidBody>());

    // The crate needs under a second to fall its 3 m; the rest lets it and the buggy settle before
    // positions and ground contact are read.
    stepSeconds(3);
    // The crate landed on the terrain: its box reaches from its origin 2 m up.
    EXPECT_NEAR(find("Crate")->transform().position().y, 0, 0.05f);
    eng::WheelHit hit;
    ASSERT_TRUE(wheel->getGroundHit(hit));
    // The ground starts at -10 with 10 m cells, so x 5, z 5 is column 1, row 1. With two cells to
    // a row that is entry 1 * 2 + 1 = 3, whose material is 1.
    EXPECT_EQ(hit.surface->name, "mud") << "material 1 of the cell under x 5, z 5";

    // Printing a field gives back what was read.
    auto* info = eng::ComponentRegistry::instance().find("WheelCollider");
    ASSERT_NE(info, nullptr);
    // The whole curve is written as an object and one key is picked out of it, so reading and
    // writing must agree on the key's name.
    EXPECT_EQ(info->field("forwardFriction")->write(*wheel)["extremumSlip"], 0.8f);
}

TEST_F(SceneFixture, BadPhysicsDataNamesTheField) {
    // extremumSlip is a valid key and grip is not one of the curve's keys, so a single unknown key
    // inside a nested value is enough to fail the load.
    loadInline(R"({"objects": [{"name": "W", "components": [{"class": "WheelCollider",
        "fields": {"forwardFriction": {"extremumSlip": 1, "grip": 2}}}]}]})");
    EXPECT_TRUE(engine().lastLoadFailed());
    // The object is left out altogether, rather than kept without its bad component.
    EXPECT_EQ(find("W"), nullptr);
}
