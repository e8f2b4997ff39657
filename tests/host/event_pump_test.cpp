// The windowed game's event pump: what each polled event does to the engine.
#include "platform/core/engine.h"
#include "platform/host/event_pump.h"
#include "platform/input/input_system.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Pushes real SDL events into the queue, lets the pump drain it and checks what changed in the
// engine or its input state. The SDL queue is shared by the whole process, so each test starts by
// flushing it. Input is installed before the pump is created, and the pump is destroyed before the
// events subsystem shuts down.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        eng::installInput(engine_);
        pump_ = std::make_unique<eng::EventPump>(engine_);
    }
    void TearDown() override {
        pump_.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // SDL copies the event, so a local one is enough. A result of 0 means an event filter dropped
    // it, which counts as a failure here as well.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    eng::Engine engine_;
    std::unique_ptr<eng::EventPump> pump_;
};

TEST_F(EventPumpTest, CloseRequestQuitsTheEngine) {
    pump_->poll();
    EXPECT_FALSE(engine_.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    pump_->poll();
    EXPECT_TRUE(engine_.quitRequested());
}

TEST_F(EventPumpTest, KeysReachTheInputStateAndTheQueueEmpties) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    e.key.keysym.sym = SDLK_SPACE;
    push(e);
    pump_->poll();
    eng::Input* input = eng::Input::of(engine_);
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->key(eng::Key::Space));
    EXPECT_FALSE(engine_.quitRequested());
    // Peeking with a null buffer removes nothing and just counts what is still queued.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

// Focus lost, regained, the app's trips to the background: the engine hears each.
TEST_F(EventPumpTest, FocusAndBackgroundReachTheEngine) {
    struct Case {
        const char* name;
        Uint32 type;
        Uint8 windowEvent;
        bool focused; // after the event
    };
    // The cases run in order on one engine and build on each other: "moved" expects false because
    // minimising came before it, and a move must leave the focus as it was.
    const Case cases[] = {
        {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, false},
        {"focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, true},
        {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, false},
        {"moved", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, false},
        {"foreground", SDL_APP_DIDENTERFOREGROUND, 0, true},
        {"background", SDL_APP_WILLENTERBACKGROUND, 0, false},
    };
    EXPECT_TRUE(engine_.focused());
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        push(e);
        pump_->poll();
        EXPECT_EQ(engine_.focused(), c.focused) << c.name;
    }
}

} // namespace
