// Where crashes sound in a built location: at the obstacles a jeep runs into, never
// at the zones it drives through.
#include "game/locations/location_builder.h"
#include "platform/data/object_builder.h"
#include "platform/packages/vehicle/jeep_model.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "support/scene_fixture.h"

#include <cmath>

using namespace offroad;
using offroad::testing::SceneFixture;

namespace {

// One mud and one snow zone are asked for because the tests look up MudZone1 and SnowZone1 by
// name. The spawn point refers to an object listed after the location.
const char* kScene = R"({"objects": [
  {"name": "Location", "components": [{"class": "LocationBuilder", "fields": {
    "seed": 4, "biome": "Forest", "resolution": 97, "size": 240, "hillHeight": 18,
    "routeLength": 320, "maxGrade": 12, "trackWidth": 7, "mudZones": 1, "snowZones": 1,
    "trees": 40, "rocks": 12, "spawnPoint": "PlayerSpawn",
    "crashClips": ["sounds/crash1.wav", "sounds/crash2.wav", "sounds/crash3.wav"]}}]},
  {"name": "PlayerSpawn"}
]})";

class CrashSoundPlaces : public SceneFixture {
protected:
    // The tests also call this themselves at the start of each case to load the location again, so
    // builder and the object under test are looked up anew afterwards.
    void SetUp() override {
        loadInline(kScene);
        builder = find("Location")->getComponent<LocationBuilder>();
        ASSERT_NE(builder, nullptr);
    }
    // Jeep 1 with its middle at `middle`, facing `yaw`, rolling at `velocity`.
    void launch(eng::Vec3 middle, float yaw, eng::Vec3 velocity) {
        const eng::Prefab* p = eng::loadPrefab("Cars/carJeep1Prefab");
        ASSERT_NE(p, nullptr);
        const eng::Quat turn = eng::Quat::euler(0, yaw, 0);
        eng::Object* jeep = eng::instantiate(engine(), *p, middle, turn);
        // The model's middle lies at modelOrigin from the object's position, in the jeep's own
        // space. That offset is turned with the jeep before it is subtracted: at a yaw of 90, an
        // offset of (0, 0, 1) becomes (1, 0, 0). It can only be read once the jeep exists, hence
        // the second placing.
        jeep->transform().setPosition(middle -
                                      turn * jeep->getComponent<eng::JeepModel>()->modelOrigin);
        jeep->getComponent<eng::RigidBody>()->setVelocity(velocity);
    }
    // Runs physics-sized frames for `seconds`; true when a crash clip played.
    bool crashSounded(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) {
            step(1, 0.02f);
            // Returns at the first sound and leaves its object in place, so the caller can read
            // where it was played.
            if (engine().find("OneShotAudio")) return true;
        }
        return false;
    }
    float groundAt(eng::Vec3 p) const { return builder->location().heightAt(p.x, p.z); }
    LocationBuilder* builder = nullptr;
};

TEST_F(CrashSoundPlaces, DroppingIntoAnyZoneIsSilent) {
    for (const char* zone :
         {"Location/RaceStart", "Location/RaceFinish", "Location/MudZone1", "Location/SnowZone1"}) {
        SCOPED_TRACE(zone);
        SetUp();
        eng::Object* o = find(zone);
        ASSERT_NE(o, nullptr);
        eng::Vec3 c = o->transform().position();
        // Dropped from 4 m above the zone's origin with no speed, turned the way the zone faces.
        // Under normal gravity such a fall takes about 0.9 s, so 2 s leaves time to land.
        launch({c.x, c.y + 4, c.z}, o->transform().eulerAngles().y, {0, 0, 0});
        EXPECT_FALSE(crashSounded(2.0f));
    }
}

TEST_F(CrashSoundPlaces, RunningIntoATrunkARockOrAnArchPostSoundsACrashThere) {
    for (const char* obstacle : {"Location/Props/Obstacles/Trunk", "Location/Props/Obstacles/Rock",
                                 "Location/RaceStart/StartArch"}) {
        SCOPED_TRACE(obstacle);
        SetUp();
        eng::Object* o = find(obstacle);
        ASSERT_NE(o, nullptr);
        // An arch post stands at one side of the arch; trees and rocks at their origin.
        eng::Vec3 target = o->transform().position();
        if (auto* post = o->getComponent<eng::BoxCollider>())
            target = o->transform().transformPoint(post->center);
        // From 4 m away, across the hillside, at 8 m/s.
        eng::Vec3 from = target + eng::Vec3{-4, 0, -1};
        // The offset kept the target's height, which is wrong on a slope, so the height is taken
        // from the ground at the starting point.
        from.y = groundAt(from) + 0.8f;
        eng::Vec3 to{target.x - from.x, 0, target.z - from.z};
        // Yaw 0 faces +z, so x comes first. The offset makes the way to the target (4, 0, 1), a
        // yaw of about 76 degrees. It is about 4.1 m long, roughly half a second at 8 m/s, well
        // within the 1.5 s allowed.
        float yaw = std::atan2(to.x, to.z) * eng::kRad2Deg;
        launch(from, yaw, to.normalized() * 8.0f);
        // Must stop the test on failure, since the next line uses the sound object without a null
        // check.
        ASSERT_TRUE(crashSounded(1.5f));
        eng::Vec3 at = engine().find("OneShotAudio")->transform().position();
        // Heights are set to zero so that only the distance along the ground counts.
        EXPECT_LT(eng::distance(eng::Vec3{at.x, 0, at.z}, eng::Vec3{target.x, 0, target.z}), 1.0f)
            << "the crash sounds at the obstacle";
    }
}

} // namespace
