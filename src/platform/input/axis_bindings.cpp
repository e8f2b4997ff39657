/*
 * Builds a fresh table of two axes at each call, so changing one result leaves later ones alone.
 */
#include "platform/input/axis_bindings.h"

namespace eng {

std::vector<AxisBinding> defaultAxisBindings() {
    std::vector<AxisBinding> table;
    AxisBinding h;
    h.name = "Horizontal";
    h.negativeKeys = {Key::Left, Key::A};
    h.positiveKeys = {Key::Right, Key::D};
    h.stick = GamepadAxis::LeftX;
    table.push_back(h);

    AxisBinding v;
    v.name = "Vertical";
    v.negativeKeys = {Key::Down, Key::S};
    v.positiveKeys = {Key::Up, Key::W};
    v.stick = GamepadAxis::LeftY;
    // Only this axis reads the triggers; fields not set keep the defaults of AxisBinding.
    v.positiveTrigger = GamepadAxis::RightTrigger;
    v.negativeTrigger = GamepadAxis::LeftTrigger;
    table.push_back(v);
    return table;
}

} // namespace eng
