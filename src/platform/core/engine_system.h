#pragma once

namespace eng {

class Engine;

// A back end that takes part in the frame (physics world, renderer, GUI, audio,
// input). The engine runs without any; each one hooks the frame stages it needs.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Start of a frame, after the scene switch and before the physics steps.
    virtual void onFrameBegin(Engine&) {}
    // One physics step, after every component's physics step: world step, then events.
    virtual void onPhysicsStep(Engine&, float /*dt*/) {}
    // After every component's after-update step.
    virtual void onAfterLateFrame(Engine&) {}
    // Cameras render here.
    virtual void onRender(Engine&) {}
    // GUI passes: one per input event, one to draw.
    virtual void onGui(Engine&) {}
    // End of the frame, after destroyed objects are gone.
    virtual void onFrameEnd(Engine&) {}
    // The current scene's objects are about to go.
    virtual void onSceneUnloading(Engine&) {}
    // A new scene finished loading (its creation steps have run).
    virtual void onSceneLoaded(Engine&) {}
};

} // namespace eng
