#pragma once

#include "platform/core/engine.h"

namespace eng {

// The screen the game draws to and the rendering quality chosen for it. The host
// keeps the size current; gameplay reads it (GUI canvas scaling) and sets the
// quality level from the options screen. A service: Screen::of(engine).
struct Screen {
    int width = 1280; // pixels
    int height = 720; // pixels
    // Index into the list of quality settings, 0 the lowest; the renderer reads it.
    int qualityLevel = 3;
    static constexpr int kQualityLevels = 6;

    static Screen* of(const Engine& engine) { return engine.service<Screen>(); }
};

} // namespace eng
