#pragma once

#include "platform/input/axis_bindings.h"
#include "platform/input/input.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace eng {

// The input back end: the state the event pump and the automation script feed,
// read by gameplay. beginFrame/endFrame are called by the InputSystem.
class InputState final : public Input {
public:
    InputState();

    // Pointer motion that reads as 1 on "Mouse X" / "Mouse Y": pixels. The axes are
    // this frame's motion, so adding them up every frame follows the pointer at any
    // frame rate (a few hundred pixels a second come to a few units a second).
    static constexpr float kPointerPixelsPerUnit = 100.0f;

    // ---- frame
    // Advances the key smoothing by `dt` real seconds and computes this frame's deltas.
    void beginFrame(float dt);
    // Clears what lasts one frame: down/up flags, events, scroll, ended touches.
    void endFrame();

    // The axis table (remappable keys).
    std::vector<AxisBinding>& bindings() { return bindings_; }

    // ---- reading
    bool key(Key k) const override { return seen(keys_[index(k)]).held; }
    bool keyDown(Key k) const override { return seen(keys_[index(k)]).down; }
    bool keyUp(Key k) const override { return seen(keys_[index(k)]).up; }
    float axis(const std::string& name) const override;
    float axisRaw(const std::string& name) const override;
    Vec2 mousePosition() const override { return mouse_; }
    bool mouseButton(int b) const override { return validButton(b) && seen(buttons_[b]).held; }
    bool mouseButtonDown(int b) const override { return validButton(b) && seen(buttons_[b]).down; }
    bool mouseButtonUp(int b) const override { return validButton(b) && seen(buttons_[b]).up; }
    const std::vector<Touch>& touches() const override;
    bool acceleration(float& x, float& y, float& z) const override;
    bool gamepadConnected() const override { return gamepadConnected_; }
    bool gamepadButton(GamepadButton b) const override { return seen(pad_[padIndex(b)]).held; }
    bool gamepadButtonDown(GamepadButton b) const override { return seen(pad_[padIndex(b)]).down; }
    float gamepadAxis(GamepadAxis a) const override;
    const std::vector<InputEvent>& events() const override;

    // ---- feeding
    void setKey(Key k, bool down) override;
    void setMouseButton(int button, bool down) override;
    void setMousePosition(Vec2 screenPixels) override;
    void addScroll(float steps) override;
    void touchDown(int id, Vec2 screenPixels) override;
    void touchMove(int id, Vec2 screenPixels) override;
    void touchUp(int id, Vec2 screenPixels) override;
    void setGamepadConnected(bool connected) override;
    void setGamepadButton(GamepadButton b, bool down) override;
    void setGamepadAxis(GamepadAxis a, float value) override;
    void setAcceleration(bool present, float x, float y, float z) override;
    void overrideAxis(const std::string& name, float value) override;
    void captureForWindow(bool captured) override;
    bool capturedByWindow() const override { return captured_; }
    const std::vector<InputEvent>& windowEvents() const override { return events_; }

private:
    struct Switch {
        bool held = false, down = false, up = false;
        bool hidden = false; // held when a window let go: unseen by gameplay until released
        // False when the change is a hidden release (gameplay hears nothing of it).
        bool set(bool on) {
            if (on == held) return true;
            held = on;
            if (!on && hidden) {
                hidden = false;
                return false;
            }
            (on ? down : up) = true;
            return true;
        }
    };
    // The switch as gameplay sees it.
    const Switch& seen(const Switch& s) const { return captured_ || s.hidden ? released_ : s; }
    struct AxisState {
        float value = 0;              // smoothed key value
        float forced = std::nanf(""); // held by overrideAxis; NaN: not held
    };
    static size_t index(Key k) { return static_cast<size_t>(k); }
    static size_t padIndex(GamepadButton b) { return static_cast<size_t>(b); }
    static bool validButton(int b) { return b >= 0 && b < kButtons; }
    const AxisBinding* binding(const std::string& name, size_t* at = nullptr) const;
    float keyTarget(const AxisBinding& b) const;
    float padValue(const AxisBinding& b) const;
    Touch* findTouch(int id);
    void pushPointerMove(Vec2 p);

    static constexpr int kButtons = 3;
    std::array<Switch, static_cast<size_t>(Key::Count)> keys_{};
    std::array<Switch, kButtons> buttons_{};
    std::array<Switch, static_cast<size_t>(GamepadButton::Count)> pad_{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> padAxes_{};
    bool gamepadConnected_ = false;

    Vec2 mouse_;                 // pointer now, pixels
    Vec2 mouseAtFrameStart_;     // pointer at the previous beginFrame
    Vec2 mouseAxes_;             // "Mouse X", "Mouse Y" for this frame
    bool pointerJumped_ = false; // the first finger landed: no motion to report
    float scroll_ = 0;           // wheel steps this frame

    std::vector<Touch> touches_;
    std::vector<Vec2> touchAtFrameStart_; // parallel to touches_
    int pointerFinger_ = -1;              // id of the finger acting as the pointer, -1 none

    bool accelPresent_ = false;
    float accel_[3] = {0, 0, 0};

    std::vector<AxisBinding> bindings_;
    std::vector<AxisState> axes_; // parallel to bindings_, grown on demand
    std::vector<std::pair<std::string, float>> otherOverrides_; // "Mouse X" etc.
    std::vector<InputEvent> events_;

    Switch released_;                // what a captured or hidden switch reads as
    bool captured_ = false;          // a window holds the input
    bool eventsHidden_ = false;      // a window let go this frame: its events stay its own
    std::vector<int> hiddenTouches_; // fingers down when a window let go
    mutable std::vector<Touch> visibleTouches_; // touches() without them
};

} // namespace eng
