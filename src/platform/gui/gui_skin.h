#pragma once

#include "platform/gui/gui_style.h"

namespace eng {

// The styles controls use when given none of their own, and the default font size.
struct GuiSkin {
    GuiStyle box;      // a dark translucent rounded panel, text centred at the top
    GuiStyle button;   // a rounded key, text centred; lighter on hover, darker when pressed
    GuiStyle label;    // no background, white text with a dark shadow, wraps
    GuiStyle toggle;   // like a button; lit when on
    int fontSize = 14; // GUI units, for styles whose fontSize is 0

    // The built-in look, its textures drawn by code.
    static GuiSkin makeDefault();
};

} // namespace eng
