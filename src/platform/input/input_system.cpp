/*
 * Drives the input state from the engine's frame callbacks, using unscaled time for key smoothing,
 * and registers that same state as the Input service.
 */
#include "platform/input/input_system.h"

#include "platform/core/engine.h"

#include <memory>

namespace eng {

void InputSystem::onFrameBegin(Engine& engine) {
    state_.beginFrame(engine.time().unscaledDeltaTime);
}

void InputSystem::onFrameEnd(Engine&) {
    state_.endFrame();
}

InputSystem* installInput(Engine& engine) {
    InputSystem* system = engine.own(std::make_unique<InputSystem>());
    engine.setService<Input>(&system->state());
    engine.addSystem(system);
    return system;
}

} // namespace eng
