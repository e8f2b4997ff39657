/*
 * Drives a whole GameHost from tests by calling its frame function directly, so game time advances
 * only when a test steps it. Both load functions run one frame after asking for the scene.
 */
#include "support/scene_fixture.h"

namespace offroad::testing {

static HostOptions testOptions() {
    HostOptions o;
    o.headless = true;
    o.storePath = ":memory:";
    o.seed = 1;
    o.seedGiven = true;
    return o;
}

SceneFixture::SceneFixture() : host_(std::make_unique<GameHost>(testOptions())) {}

void SceneFixture::loadInline(const std::string& json, const std::string& name) {
    // Registered first, so that loadScene can find the name.
    host_->scenes().addInlineScene(name, json);
    engine().loadScene(name);
    step(1);
}

void SceneFixture::loadScene(const std::string& name) {
    engine().loadScene(name);
    step(1);
}

void SceneFixture::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        host_->frame(dt);
}

void SceneFixture::stepSeconds(float seconds, float dt) {
    // Adding 0.5 rounds to the nearest frame count; a quotient of 59.99 gives 60 frames instead of
    // 59.
    int n = static_cast<int>(seconds / dt + 0.5f);
    step(n, dt);
}

} // namespace offroad::testing
