// Keys, pointer, fingers and the frame's event list.
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/input/key_table.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using eng::InputEvent;
using eng::InputState;
using eng::Key;
using eng::Touch;
using eng::Vec2;

// Feeds keys, mouse, fingers and raw SDL events into the input state and checks what gameplay
// reads from it. Setters take effect at once, beginFrame works out the axes and motion for the
// frame, and endFrame drops what lasts one frame: down and up flags, the event list and lifted
// fingers. The last test runs the same cycle through an engine with input installed. Tests
// therefore have to place their checks on the right side of endFrame.
TEST(Keys, DownAndUpLastOneFrameHeldLasts) {
    InputState in;
    in.setKey(Key::Space, true);
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.keyDown(Key::Space));
    EXPECT_TRUE(in.key(Key::Space));
    in.endFrame();
    in.beginFrame(0.016f);
    EXPECT_FALSE(in.keyDown(Key::Space));
    EXPECT_TRUE(in.key(Key::Space));
    in.setKey(Key::Space, false);
    // The release shows at once, with no beginFrame in between; endFrame then clears it.
    EXPECT_TRUE(in.keyUp(Key::Space));
    EXPECT_FALSE(in.key(Key::Space));
    in.endFrame();
    EXPECT_FALSE(in.keyUp(Key::Space));
}

TEST(Keys, EveryTableNameParsesBackToItsKey) {
    // Each entry must survive lookup by name, key and scancode. Two entries that share a name or
    // scancode but differ in key would fail here, because a lookup can return just one of them.
    for (const eng::KeyInfo* k = eng::keyTableBegin(); k != eng::keyTableEnd(); ++k) {
        EXPECT_EQ(eng::keyFromName(k->name), k->key) << k->name;
        EXPECT_STREQ(eng::keyName(k->key), k->name);
        EXPECT_EQ(eng::keyFromScancode(k->scancode), k->key) << k->name;
    }
    EXPECT_EQ(eng::keyFromName("LEFT"), Key::Left);
    EXPECT_EQ(eng::keyFromName("Enter"), Key::Return);
    EXPECT_EQ(eng::keyFromName("nonsense"), Key::None);
}

TEST(Events, RecordedInOrderWithMotionMerged) {
    InputState in;
    // Moves with nothing between them merge into one event that keeps the last position. A button
    // press ends the run, so the later move to (25, 30) is recorded separately: move, down, move,
    // up, key makes five.
    in.setMousePosition({10, 10});
    in.setMousePosition({20, 30});
    in.setMouseButton(0, true);
    in.setMouseButton(0, true); // no change, no event
    in.setMousePosition({25, 30});
    in.setMouseButton(0, false);
    in.setKey(Key::Escape, true);
    const auto& ev = in.events();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].type, InputEvent::Type::PointerMove);
    EXPECT_EQ(ev[0].position, (Vec2{20, 30}));
    EXPECT_EQ(ev[1].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(ev[1].position, (Vec2{20, 30}));
    EXPECT_EQ(ev[2].type, InputEvent::Type::PointerMove);
    EXPECT_EQ(ev[3].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(ev[3].position, (Vec2{25, 30}));
    EXPECT_EQ(ev[4].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(ev[4].key, Key::Escape);
    // A press and release between two frames is both down and up in the next one.
    EXPECT_TRUE(in.mouseButtonDown(0));
    EXPECT_TRUE(in.mouseButtonUp(0));
    EXPECT_FALSE(in.mouseButton(0));
    in.endFrame();
    EXPECT_TRUE(in.events().empty());
}

TEST(Touch, FirstFingerIsThePointerOthersAreNot) {
    InputState in;
    // The ids 7 and 9 are arbitrary labels. Touches are listed in order of landing, which the
    // indices below depend on.
    in.touchDown(7, {100, 200});
    in.touchDown(9, {300, 50});
    EXPECT_EQ(in.mousePosition(), (Vec2{100, 200}));
    EXPECT_TRUE(in.mouseButton(0));
    in.beginFrame(0.016f);
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[0].phase, Touch::Phase::Began);
    EXPECT_EQ(in.axis("Mouse X"), 0.0f); // landing is not motion
    in.endFrame();

    in.touchMove(9, {310, 60});
    EXPECT_EQ(in.mousePosition(), (Vec2{100, 200})); // the second finger does not steer
    in.touchMove(7, {110, 200});
    EXPECT_EQ(in.mousePosition(), (Vec2{110, 200}));
    in.beginFrame(0.016f);
    EXPECT_EQ(in.touches()[0].phase, Touch::Phase::Moved);
    // The movement since the previous frame: 110 - 100 = 10 across.
    EXPECT_EQ(in.touches()[0].delta, (Vec2{10, 0}));
    EXPECT_EQ(in.touches()[1].delta, (Vec2{10, 10}));
    in.endFrame();

    in.touchUp(7, {110, 200});
    EXPECT_TRUE(in.mouseButtonUp(0));
    EXPECT_FALSE(in.mouseButton(0));
    in.beginFrame(0.016f);
    // A lifted finger stays in the list for one more frame as Ended, so gameplay can see it go.
    // endFrame then removes it, and finger 9 moves to index 0.
    EXPECT_EQ(in.touches()[0].phase, Touch::Phase::Ended);
    EXPECT_EQ(in.touches()[1].phase, Touch::Phase::Stationary);
    in.endFrame();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].id, 9);
    // The remaining finger stays a finger; the next new one becomes the pointer.
    in.touchMove(9, {0, 0});
    // The pointer stays where the first finger left it.
    EXPECT_EQ(in.mousePosition(), (Vec2{110, 200}));
    in.touchDown(3, {5, 5});
    EXPECT_TRUE(in.mouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), (Vec2{5, 5}));
}

TEST(SdlEvents, KeysButtonsAndWheelReachTheState) {
    InputState in;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    eng::handleSdlEvent(in, &e);
    e.key.repeat = 1;
    // Only the type changes, so this is a release of A still marked as a repeat. If it were
    // handled, A would no longer be held.
    e.type = SDL_KEYUP; // a repeat is ignored, whatever it says
    eng::handleSdlEvent(in, &e);
    EXPECT_TRUE(in.key(Key::A));

    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_RIGHT;
    b.button.x = 40;
    b.button.y = 60;
    eng::handleSdlEvent(in, &b);
    // SDL numbers the right button 3; the input state uses index 1 for it.
    EXPECT_TRUE(in.mouseButton(1));
    EXPECT_EQ(in.mousePosition(), (Vec2{40, 60}));
    // SDL can send a mouse event alongside each touch. Handling both would count a finger twice.
    b.button.which = SDL_TOUCH_MOUSEID; // the mouse copy of a finger is ignored
    b.button.button = SDL_BUTTON_LEFT;
    eng::handleSdlEvent(in, &b);
    EXPECT_FALSE(in.mouseButton(0));

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    // Only the precise field is set and the whole-step field stays 0, so the -1 read below must
    // come from this one.
    w.wheel.preciseY = -1;
    eng::handleSdlEvent(in, &w);
    in.beginFrame(0.016f);
    EXPECT_EQ(in.axis("Mouse ScrollWheel"), -1.0f);

    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION; // from no opened controller
    // SDL gives no joystick the instance id -1. The value is close to the maximum of 32767, far
    // outside the dead zone, so an event let through by mistake would show.
    a.caxis.which = -1;
    a.caxis.value = 30000;
    eng::handleSdlEvent(in, &a);
    EXPECT_EQ(in.gamepadAxis(eng::GamepadAxis::LeftX), 0.0f);
}

TEST(InputSystem, FramesAdvanceAxesAndClearFlags) {
    eng::Engine engine;
    eng::installInput(engine);
    eng::Input* in = eng::Input::of(engine);
    ASSERT_NE(in, nullptr);
    in->setKey(Key::Up, true);
    engine.frame(0.1f);
    EXPECT_FALSE(in->keyDown(Key::Up)); // cleared at the end of the frame
    // The axis keeps its value after the frame: one step of 3 x 0.1 = 0.3. Only the one-frame
    // flags are cleared.
    EXPECT_NEAR(in->axis("Vertical"), 0.3f, 1e-5f);
    float x, y, z;
    EXPECT_FALSE(in->acceleration(x, y, z)); // a desktop has none
}

} // namespace
