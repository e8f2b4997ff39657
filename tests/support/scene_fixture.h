#pragma once

#include "app/game_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace offroad::testing {

// Boots the engine headless with an in-memory store, loads an inline or file
// scene, steps frames.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture();

    eng::Engine& engine() { return host_->engine(); }
    GameHost& host() { return *host_; }

    // Loads a scene given as JSON text (at once: the switch happens in the next frame).
    void loadInline(const std::string& json, const std::string& name = "test");
    // Loads a scene of assets/scenes/ by name and runs the frame that switches to it.
    void loadScene(const std::string& name);
    // Steps n frames of `dt` seconds each.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps frames until `seconds` of unscaled time have passed.
    void stepSeconds(float seconds, float dt = 1.0f / 60.0f);

    eng::Object* find(const std::string& path) { return engine().findIncludingInactive(path); }

    std::unique_ptr<GameHost> host_;
};

} // namespace offroad::testing
