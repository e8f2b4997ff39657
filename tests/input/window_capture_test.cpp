// A window over the game (the full-screen advert) holding the input.
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

namespace {

using eng::GamepadAxis;
using eng::GamepadButton;
using eng::InputState;
using eng::Key;
using eng::Vec2;

// Input in the middle of a frame: a key, the pointer, a second finger and the pad.
void pressEverything(InputState& in) {
    in.setGamepadConnected(true);
    in.setKey(Key::Left, true);
    in.setMousePosition({100, 100});
    in.setMouseButton(0, true);
    in.touchDown(7, {300, 200});
    in.setGamepadButton(GamepadButton::A, true);
    in.setGamepadAxis(GamepadAxis::LeftX, 0.8f);
}

TEST(WindowCapture, GameplayReadsNothingWhileTheWindowGetsEveryEvent) {
    InputState in;
    in.captureForWindow(true);
    pressEverything(in);
    in.beginFrame(0.5f);
    EXPECT_FALSE(in.key(Key::Left));
    EXPECT_FALSE(in.keyDown(Key::Left));
    EXPECT_FALSE(in.mouseButton(0));
    EXPECT_FALSE(in.mouseButtonDown(0));
    EXPECT_TRUE(in.touches().empty());
    EXPECT_FALSE(in.gamepadButtonDown(GamepadButton::A));
    EXPECT_EQ(in.gamepadAxis(GamepadAxis::LeftX), 0);
    EXPECT_EQ(in.axis("Horizontal"), 0);
    EXPECT_EQ(in.axisRaw("Horizontal"), 0);
    in.overrideAxis("Vertical", 1);
    EXPECT_EQ(in.axis("Vertical"), 0);
    EXPECT_TRUE(in.events().empty());
    EXPECT_EQ(in.windowEvents().size(), 4u); // key, move, press, the finger moving the pointer
}

TEST(WindowCapture, WhatIsHeldWhenTheWindowLetsGoStaysHiddenUntilReleased) {
    InputState in;
    in.captureForWindow(true);
    pressEverything(in);
    in.beginFrame(0.016f);
    in.captureForWindow(false);
    // The rest of the frame that let go belongs to the window.
    EXPECT_TRUE(in.events().empty());
    in.endFrame();

    in.beginFrame(0.5f);
    EXPECT_FALSE(in.key(Key::Left));
    EXPECT_FALSE(in.mouseButton(0));
    EXPECT_FALSE(in.gamepadButton(GamepadButton::A));
    EXPECT_TRUE(in.touches().empty());
    // The stick has no press to finish: it reads as it stands, and the hidden key
    // (full left, which would win over it) adds nothing.
    EXPECT_FLOAT_EQ(in.gamepadAxis(GamepadAxis::LeftX), 0.8f);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.8f);

    // Their releases make no events and no "went up".
    in.setKey(Key::Left, false);
    in.setMouseButton(0, false);
    in.touchUp(7, {300, 200});
    in.setGamepadButton(GamepadButton::A, false);
    EXPECT_FALSE(in.keyUp(Key::Left));
    EXPECT_FALSE(in.mouseButtonUp(0));
    EXPECT_TRUE(in.touches().empty());
    for (const auto& e : in.events())
        EXPECT_EQ(e.type, eng::InputEvent::Type::PointerMove);
    in.endFrame();

    // A fresh press is the game's again.
    in.setKey(Key::Left, true);
    in.setMouseButton(0, true);
    in.touchDown(8, {10, 10});
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.keyDown(Key::Left));
    EXPECT_TRUE(in.mouseButtonDown(0));
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].id, 8);
    EXPECT_EQ(in.events().size(), 3u); // key, press, the finger moving the pointer
}

TEST(WindowCapture, AFingerLiftedDuringTheWindowLeavesNothingBehind) {
    InputState in;
    in.touchDown(1, {50, 50});
    in.beginFrame(0.016f);
    in.captureForWindow(true);
    in.endFrame();
    in.touchUp(1, {50, 50});
    in.beginFrame(0.016f);
    in.endFrame();
    in.captureForWindow(false);
    in.beginFrame(0.016f);
    EXPECT_FALSE(in.mouseButton(0));
    EXPECT_TRUE(in.touches().empty());
    in.touchDown(2, {60, 60});
    EXPECT_TRUE(in.mouseButtonDown(0));
    EXPECT_EQ(in.touches().size(), 1u);
}

} // namespace
