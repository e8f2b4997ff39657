#pragma once

#include "platform/core/engine_system.h"
#include "platform/input/input_state.h"

namespace eng {

// Takes the input state through the frame: at its start the axes advance and the
// pointer motion is measured; at its end the one-frame flags and events go.
class InputSystem final : public EngineSystem {
public:
    InputState& state() { return state_; }

    void onFrameBegin(Engine& engine) override;
    void onFrameEnd(Engine& engine) override;

private:
    InputState state_;
};

// Creates the input back end, registers it as the engine's Input service and adds
// its system (install it first, so the axes are current before any frame step).
InputSystem* installInput(Engine& engine);

// Feeds one SDL_Event (passed as a pointer to it) into the input state: keys,
// mouse, touch fingers, game controllers (opened as they are plugged in) and the
// accelerometer. The window loop calls it for every event it polls.
void handleSdlEvent(Input& input, const void* sdlEvent);
// Opens the SDL game controller and sensor subsystems and the devices present now
// (a gamepad, the accelerometer on phones). Call once after SDL_Init.
void openSdlInputDevices(Input& input);
// Closes what openSdlInputDevices and handleSdlEvent opened.
void closeSdlInputDevices();

} // namespace eng
