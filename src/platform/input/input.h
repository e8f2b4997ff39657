#pragma once

#include "platform/math/vec2.h"

#include <string>
#include <vector>

namespace eng {

class Engine;

// Named keys, as the automation script and the key table spell them.
enum class Key {
    None,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    LeftShift,
    LeftControl,
    C,
    M,
    R,
    F11,
    P,
    Q,
    E,
    F,
    G,
    H,
    L,
    N,
    T,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Count
};

// Parses "left", "space", "c", "f11" (case-insensitive); Key::None when unknown.
Key keyFromName(const std::string& name);
const char* keyName(Key key);

struct Touch {
    int id = 0;    // finger id, stable while it touches
    Vec2 position; // screen pixels, origin top left
    Vec2 delta;    // pixels moved since the last frame
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// The buttons and axes of a game controller, in SDL's standard layout (Xbox names).
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
enum class GamepadAxis {
    LeftX,
    LeftY, // -1..1, right and up positive
    RightX,
    RightY, // -1..1, right and up positive
    LeftTrigger,
    RightTrigger, // 0..1
    Count
};

// One pointer or key event of the frame, in arrival order. The GUI runs one pass
// per event, so a click that goes down and up within one frame is still seen.
struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Scroll } type;
    Vec2 position;       // pointer position when it happened, screen pixels, origin top left
    int button = 0;      // pointer button: 0 left (or the first finger), 1 right, 2 middle
    Key key = Key::None; // KeyDown / KeyUp
    float scroll = 0;    // Scroll: wheel steps, positive away from the user
};

// The player's input for this frame: keys, pointer, touches, gamepad and the
// named axes. Filled by the window's event pump or by the automation script;
// gameplay reads it through Input::of(engine).
class Input {
public:
    virtual ~Input() = default;
    static Input* of(const Engine& engine);

    // ---- reading (gameplay)
    virtual bool key(Key k) const = 0;     // held
    virtual bool keyDown(Key k) const = 0; // went down this frame
    virtual bool keyUp(Key k) const = 0;   // went up this frame
    // "Horizontal", "Vertical" (-1..1, smoothed), "Mouse X", "Mouse Y" (pointer
    // motion this frame, in hundreds of pixels, right and up positive), "Mouse
    // ScrollWheel" (wheel steps this frame). 0 if unknown.
    virtual float axis(const std::string& name) const = 0;
    // The same axis without smoothing: -1, 0 or 1 from keys, the stick as it is.
    virtual float axisRaw(const std::string& name) const = 0;
    virtual Vec2 mousePosition() const = 0;             // screen pixels, origin top left
    virtual bool mouseButton(int button) const = 0;     // 0 left, 1 right, 2 middle; held
    virtual bool mouseButtonDown(int button) const = 0; // pressed this frame
    virtual bool mouseButtonUp(int button) const = 0;   // released this frame
    virtual const std::vector<Touch>& touches() const = 0;
    // The device's acceleration in g, when it has a sensor (phones); false on desktop.
    virtual bool acceleration(float& x, float& y, float& z) const = 0;
    virtual bool gamepadConnected() const = 0;
    virtual bool gamepadButton(GamepadButton b) const = 0;     // held
    virtual bool gamepadButtonDown(GamepadButton b) const = 0; // pressed this frame
    virtual float gamepadAxis(GamepadAxis a) const = 0;
    // This frame's pointer and key events, oldest first (for the GUI passes).
    virtual const std::vector<InputEvent>& events() const = 0;

    // ---- feeding (window event pump, automation script)
    virtual void setKey(Key k, bool down) = 0;
    virtual void setMouseButton(int button, bool down) = 0;
    virtual void setMousePosition(Vec2 screenPixels) = 0;
    virtual void addScroll(float steps) = 0;
    // Fingers; the first finger down also moves and presses the pointer (button 0).
    virtual void touchDown(int id, Vec2 screenPixels) = 0;
    virtual void touchMove(int id, Vec2 screenPixels) = 0;
    virtual void touchUp(int id, Vec2 screenPixels) = 0;
    virtual void setGamepadConnected(bool connected) = 0;
    virtual void setGamepadButton(GamepadButton b, bool down) = 0;
    virtual void setGamepadAxis(GamepadAxis a, float value) = 0;
    // In g; `present` false when the device has no accelerometer.
    virtual void setAcceleration(bool present, float x, float y, float z) = 0;
    // Holds a named axis at a value until changed again; NaN releases it.
    virtual void overrideAxis(const std::string& name, float value) = 0;

    // ---- a window over the game (the full-screen advert)
    // While a window holds the input, gameplay reads nothing: no keys, pointer
    // buttons, touches, gamepad presses, axes or events. Letting go hides the rest of
    // that frame's events, and whatever is still held stays hidden until released, so
    // the game never sees half a press.
    virtual void captureForWindow(bool captured) = 0;
    virtual bool capturedByWindow() const = 0;
    // This frame's pointer and key events whoever holds the input (for the window).
    virtual const std::vector<InputEvent>& windowEvents() const = 0;
};

} // namespace eng
