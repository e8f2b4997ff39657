#pragma once

namespace eng {

// The engine's clocks, all in seconds.
struct Time {
    float time = 0;                  // scaled time since start-up
    float deltaTime = 0;             // scaled duration of this frame (0 while the time scale is 0)
    float unscaledDeltaTime = 0;     // real duration of this frame
    float unscaledTime = 0;          // real time since start-up
    float timeScale = 1;             // how fast game time runs; 0 pauses it
    float levelLoadTime = 0;         // `time` when the current scene finished loading
    float fixedDeltaTime = 0.02f;    // scaled seconds per physics step
    float fixedTime = 0;             // scaled time of the physics step being run
    int maxPhysicsStepsPerFrame = 8; // catch-up cap, so a slow frame cannot snowball
    long frameCount = 0;

    float timeSinceLevelLoad() const { return time - levelLoadTime; }
};

} // namespace eng
