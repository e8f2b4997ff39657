// A wrecked jeep's smoke, which the damage check hides and shows every frame,
// keeps rising instead of restarting in place.
#include "platform/core/time.h"
#include "support/scene_fixture.h"
#include "vehicles/car_control.h"

using namespace offroad;
using namespace offroad::testing;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Jeep", "components": [{"class": "CarControl", "fields": {"fire": "Jeep/fire", "smoke": "Jeep/smoke"}}],
   "children": [
     {"name": "fire", "active": false},
     {"name": "smoke", "active": false, "components": [{"class": "PuffEmitter", "fields": {
        "count": 4, "lifetime": 2.0, "riseSpeed": 1.5, "spread": 0.1}}]}]}
]})";

class WreckSmoke : public SceneFixture {
protected:
    // Height of the first puff above the emitter, metres.
    float firstPuffHeight() {
        eng::Transform* smoke = &find("Jeep/smoke")->transform();
        return smoke->children().at(0)->position().y - smoke->position().y;
    }
};

TEST_F(WreckSmoke, HiddenAndShownEachFrameItGoesOnRising) {
    loadInline(kScene);
    auto* car = find("Jeep")->getComponent<CarControl>();
    car->hitPoints = -5; // wrecked: every frame hides the smoke and shows it again
    step(2);
    ASSERT_TRUE(find("Jeep/smoke")->activeSelf());
    const float before = firstPuffHeight();
    step(30); // half a second
    EXPECT_NEAR(firstPuffHeight() - before, 1.5f * 0.5f, 0.05f);
}

TEST_F(WreckSmoke, ShownAgainInALaterFrameItStartsAfresh) {
    loadInline(kScene);
    eng::Object* smoke = find("Jeep/smoke");
    smoke->setActive(true);
    step(30);
    const float risen = firstPuffHeight();
    smoke->setActive(false);
    step(1);
    smoke->setActive(true);
    step(1);
    EXPECT_LT(firstPuffHeight(), risen - 0.5f);
}

} // namespace
