#pragma once

#include "app/game_host.h"
#include "platform/core/engine.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace offroad::testing {

// The game host with its render back end chosen by the test: the null one (headless)
// or GL ES through SDL's offscreen driver, as CI takes screenshots.
class RenderFixture : public ::testing::Test {
protected:
    void boot(bool gl, int width = 320, int height = 240) {
        // Headless machines have no display; SDL's offscreen driver needs none.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        HostOptions o;
        o.headless = true;
        o.offscreenRendering = gl;
        o.storePath = ":memory:";
        o.seedGiven = true;
        o.seed = 1;
        o.width = width;
        o.height = height;
        host_ = std::make_unique<GameHost>(o);
    }

    void loadInline(const std::string& json) {
        host_->scenes().addInlineScene("render_test", json);
        engine().loadScene("render_test");
        step(1);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            host_->frame(1.0f / 60.0f);
    }

    eng::Engine& engine() { return host_->engine(); }
    eng::RenderSystem& render() { return *eng::RenderSystem::of(engine()); }
    eng::NullRenderer& null() { return static_cast<eng::NullRenderer&>(render().renderer()); }
    eng::Object* find(const std::string& path) { return engine().findIncludingInactive(path); }

    std::unique_ptr<GameHost> host_;
};

} // namespace offroad::testing
