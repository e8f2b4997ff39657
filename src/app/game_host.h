#pragma once

#include "platform/core/engine.h"
#include "platform/data/scene_files.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {
class EventPump;
}

namespace offroad {

// How to run the game: from the command line, or set by a test.
struct HostOptions {
    bool headless = false;
    std::string firstScene; // empty: the first scene of the build list
    std::string storePath;  // empty: the per-user data folder; ":memory:" in memory
    unsigned seed = 0;      // 0: from the clock
    bool seedGiven = false;
    float frameTime = 1.0f / 60.0f; // seconds per frame when headless
    int width = 1280, height = 720;
    bool fullscreen = false;
    int quality = 3;                 // render quality level, 0..5
    bool offscreenRendering = false; // headless with a screenshot: render through GL offscreen
    bool buildViews = true;          // false: headless runs that only simulate build no views
};

// The engine with its back ends, set up for a window or for headless runs.
class GameHost {
public:
    explicit GameHost(const HostOptions& options);
    ~GameHost();

    eng::Engine& engine() { return engine_; }
    eng::SceneFiles& scenes() { return scenes_; }
    const HostOptions& options() const { return options_; }

    // One frame of the given length (seconds).
    void frame(float dt);
    // Runs frames until quit; the real-time loop of the windowed game.
    int runInteractive();
    // Loads the first scene (the option's, or build index 0) and runs the frame that
    // switches to it; false when it could not be loaded.
    bool start();

    int screenWidth() const;
    int screenHeight() const;

    // What the automation script needs of the back ends; empty until a back end sets it.
    std::function<bool(eng::Object&)> pressUiButton; // press the scene UI button on an object
    std::function<void(eng::Object&)> stopBody;      // stop the rigid body of a teleported object
    std::function<bool(const std::string&)> screenshot; // PNG of the current frame
    std::function<void()> pumpEvents;                   // window and input events, once a frame

private:
    HostOptions options_;
    eng::Engine engine_;
    eng::SceneFiles scenes_;
    std::unique_ptr<eng::EventPump> events_; // windowed runs only
    bool saveProblemShown_ = false;          // the player was told that progress cannot be saved
};

} // namespace offroad
