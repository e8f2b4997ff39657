#pragma once

#include "platform/input/input.h"

#include <string>
#include <vector>

namespace eng {

// A named axis: which keys push it each way, which gamepad controls feed it, and
// how the key value follows the keys. Driving keys live here and nowhere else,
// so remapping them is an edit of this table.
struct AxisBinding {
    std::string name;
    std::vector<Key> negativeKeys;
    std::vector<Key> positiveKeys;
    // Gamepad: a stick axis (-1..1), and a trigger pair read as positive minus negative.
    GamepadAxis stick = GamepadAxis::Count;           // Count: none
    GamepadAxis positiveTrigger = GamepadAxis::Count; // Count: none
    GamepadAxis negativeTrigger = GamepadAxis::Count;
    float deadZone = 0.19f;   // stick and trigger values below this read as 0
    float sensitivity = 3.0f; // units per second the key value moves towards a pressed key
    float gravity = 3.0f;     // units per second it falls back to 0 once released
    bool snap = true;         // pressing the opposite way jumps to 0 first
};

// Horizontal: Left/A and Right/D, left stick X. Vertical: Down/S and Up/W,
// right trigger minus left trigger or left stick Y.
std::vector<AxisBinding> defaultAxisBindings();

} // namespace eng
