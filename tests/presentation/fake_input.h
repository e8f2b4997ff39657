/*
 * Stands in for the engine's input service with plain public fields that a test writes directly.
 * keyDown and the axis calls answer from those fields, while the other queries report idle input:
 * nothing held, no touches, no gamepad, no events. Of the setters, only addScroll changes
 * anything. Nothing clears the fields at the end of a frame, so a test must reset a flag itself or
 * the press repeats on the next frame.
 */
#pragma once

#include "platform/input/input.h"

#include <string>
#include <vector>

namespace offroad::testing {

// Input with settable mouse axes and the C and M keys, for camera tests. Reads allocate nothing.
class FakeInput final : public eng::Input {
public:
    float mouseX = 0, mouseY = 0, scrollWheel = 0; // axis values this frame
    bool cDown = false;                            // C went down this frame
    bool mDown = false;                            // M went down this frame

    // A press has only its down edge here: key and keyUp stay false even while cDown or mDown is
    // set.
    bool key(eng::Key) const override { return false; }
    bool keyDown(eng::Key k) const override {
        return (k == eng::Key::C && cDown) || (k == eng::Key::M && mDown);
    }
    bool keyUp(eng::Key) const override { return false; }
    // Names are matched exactly, case included.
    float axis(const std::string& name) const override {
        if (name == "Mouse X") return mouseX;
        if (name == "Mouse Y") return mouseY;
        if (name == "Mouse ScrollWheel") return scrollWheel;
        return 0;
    }
    float axisRaw(const std::string& name) const override { return axis(name); }
    eng::Vec2 mousePosition() const override { return {}; }
    bool mouseButton(int) const override { return false; }
    bool mouseButtonDown(int) const override { return false; }
    bool mouseButtonUp(int) const override { return false; }
    const std::vector<eng::Touch>& touches() const override { return touches_; }
    bool acceleration(float&, float&, float&) const override { return false; }
    bool gamepadConnected() const override { return false; }
    bool gamepadButton(eng::GamepadButton) const override { return false; }
    bool gamepadButtonDown(eng::GamepadButton) const override { return false; }
    float gamepadAxis(eng::GamepadAxis) const override { return 0; }
    const std::vector<eng::InputEvent>& events() const override { return events_; }

    void setKey(eng::Key, bool) override {}
    void setMouseButton(int, bool) override {}
    void setMousePosition(eng::Vec2) override {}
    // Adds to the current value, so calls with 1 and 2 read as 3 until the test overwrites
    // scrollWheel.
    void addScroll(float steps) override { scrollWheel += steps; }
    void touchDown(int, eng::Vec2) override {}
    void touchMove(int, eng::Vec2) override {}
    void touchUp(int, eng::Vec2) override {}
    void setGamepadConnected(bool) override {}
    void setGamepadButton(eng::GamepadButton, bool) override {}
    void setGamepadAxis(eng::GamepadAxis, float) override {}
    void setAcceleration(bool, float, float, float) override {}
    void overrideAxis(const std::string&, float) override {}
    void captureForWindow(bool) override {}
    bool capturedByWindow() const override { return false; }
    const std::vector<eng::InputEvent>& windowEvents() const override { return events_; }

private:
    // These stay empty. They exist because the getters return references, which need storage that
    // outlives the call.
    std::vector<eng::Touch> touches_;
    std::vector<eng::InputEvent> events_;
};

} // namespace offroad::testing
