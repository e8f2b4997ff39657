#include "platform/host/event_pump.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"

#include <SDL.h>

namespace eng {

namespace {

// +1 when the event gives the game the player back, -1 when it takes the player
// away (the window lost the focus or was minimised, the app went to the background),
// 0 for any other event.
int focusChange(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return 1;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            return -1;
        return 0;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        return -1;
    case SDL_APP_DIDENTERFOREGROUND:
        return 1;
    default:
        return 0;
    }
}

} // namespace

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
        if (const int focus = focusChange(e)) engine_.setFocused(focus > 0);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat && window)
            window->toggleFullscreen();
        if (window) window->handleEvent(&e);
        if (input) handleSdlEvent(*input, &e);
    }
}

} // namespace eng
