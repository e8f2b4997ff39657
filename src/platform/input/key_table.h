#pragma once

#include "platform/input/input.h"

namespace eng {

// The one table of keys: each named key, its script name and its SDL scancode.
struct KeyInfo {
    Key key;
    const char* name; // as scripts and settings spell it, lower case
    int scancode;     // SDL_Scancode
};

const KeyInfo* keyTableBegin();
const KeyInfo* keyTableEnd();
// Key::None for a scancode the game does not use.
Key keyFromScancode(int scancode);

} // namespace eng
