// Crashes with a rival jeep: hitting one sounds a single crash where they meet;
// a rival landing on the ground or rolling through a zone stays silent.
#include "jeep_test_scene.h"
#include "platform/audio/audio_source.h"
#include "vehicles/car_bot_script.h"

#include <set>

using namespace offroad;
using namespace offroad::testing;
using eng::Vec3;

namespace {

class RivalCrash : public SceneFixture {
protected:
    RivalCrash() { reset(); }
    void reset() {
        seen_.clear();
        loadInline(R"({"objects": [)" + flatGround() + R"(,
          {"name": "Mud", "tag": "mud", "position": [40, 1, 0],
           "components": [{"class": "BoxCollider", "fields": {"isTrigger": true, "size": [8, 3, 8]}}]}
        ]})");
    }
    // A prefab placed with its root at `at`, facing +z, rolling at `velocity`; a rival's
    // driver is switched off so that it stands where it was put.
    eng::Object* place(const char* prefab, Vec3 at, Vec3 velocity = {}) {
        const eng::Prefab* p = eng::loadPrefab(prefab);
        if (!p) return nullptr;
        eng::Object* o = eng::instantiate(engine(), *p, at, eng::Quat::identity());
        if (auto* bot = o->getComponent<carBotScript>()) bot->setEnabled(false);
        o->getComponent<eng::RigidBody>()->setVelocity(velocity);
        return o;
    }
    // Crash clips started so far (each one-shot object counted once, even gone).
    int crashes() {
        for (eng::Object* o : engine().roots())
            if (o->name() == "OneShotAudio") seen_.insert(o);
        return static_cast<int>(seen_.size());
    }

private:
    std::set<eng::Object*> seen_;
};

TEST_F(RivalCrash, HittingARivalSoundsOneCrashWhereTheyMeet) {
    struct Case {
        const char* name;
        const char* hitter;
        float speed; // m/s towards the rival
        int clips;
    } cases[] = {
        {"player's jeep at 8 m/s", "Cars/carJeep1Prefab", 8, 1},
        {"another rival at 8 m/s", "Rivals/rivalJeep2Prefab", 8, 1},
        {"player's jeep touching at 1 m/s", "Cars/carJeep1Prefab", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        eng::Object* rival = place("Rivals/rivalJeep1Prefab", {0, 0.8f, 10});
        ASSERT_NE(rival, nullptr);
        stepSeconds(1.0f, 0.02f); // settled on its wheels, silently
        ASSERT_EQ(crashes(), 0);
        ASSERT_NE(place(c.hitter, {0, 0.8f, 10 - 7.0f}, {0, 0, c.speed}), nullptr);
        for (int i = 0; i < 150; ++i) {
            step(1, 0.02f);
            crashes();
        }
        EXPECT_EQ(crashes(), c.clips);
        if (c.clips == 0) continue;
        // The rival was pushed: they did meet, and the crash sounded between them.
        EXPECT_GT(rival->transform().position().z, 10.2f);
    }
}

TEST_F(RivalCrash, LandingOnTheGroundAndRollingThroughAZoneAreSilent) {
    eng::Object* rival = place("Rivals/rivalJeep3Prefab", {40, 2.5f, -20}, {0, 0, 6});
    ASSERT_NE(rival, nullptr);
    for (int i = 0; i < 250; ++i) { // 5 s: drops 2 m, rolls into the mud and out
        step(1, 0.02f);
        crashes();
    }
    EXPECT_GT(rival->transform().position().z, 4.0f) << "it rolled through the zone";
    EXPECT_EQ(crashes(), 0);
}

} // namespace
