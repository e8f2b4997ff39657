/*
 * Finds the engine's Screen through its service table.
 */
#include "platform/render/screen.h"

#include "platform/core/engine.h"

namespace eng {

Screen* Screen::of(const Engine& engine) {
    return engine.service<Screen>();
}

} // namespace eng
