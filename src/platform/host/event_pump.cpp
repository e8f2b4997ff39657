#include "platform/host/event_pump.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"

#include <SDL.h>

namespace eng {

EventPump::EventPump(Engine& engine) : engine_(engine) {
    if (Input* input = Input::of(engine_)) {
        openSdlInputDevices(*input);
        devicesOpen_ = true;
    }
}

EventPump::~EventPump() {
    if (devicesOpen_) closeSdlInputDevices();
}

void EventPump::poll() {
    auto* renderSystem = engine_.service<RenderSystem>();
    Window* window = renderSystem ? renderSystem->window() : nullptr;
    Input* input = Input::of(engine_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            Log::info("the window was closed");
            engine_.quit();
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat && window)
            window->toggleFullscreen();
        if (window) window->handleEvent(&e);
        if (input) handleSdlEvent(*input, &e);
    }
}

} // namespace eng
