#pragma once

#include "platform/math/vec2.h"

#include <string>
#include <vector>

namespace eng {

class Engine;

// Named keys, as the automation script and the key table spell them.
enum class Key {
    None, Left, Right, Up, Down, W, A, S, D, Space, Escape, Return, Backspace, Tab,
    LeftShift, LeftControl, C, M, R, F11, P, Q, E, F, G, H, L, N, Num1, Num2, Num3, Num4, Num5,
    Count
};

// Parses "left", "space", "c", "f11" (case-insensitive); Key::None when unknown.
Key keyFromName(const std::string& name);
const char* keyName(Key key);

struct Touch {
    int id = 0;           // finger id, stable while it touches
    Vec2 position;        // screen pixels, origin top left
    Vec2 delta;           // pixels moved since the last frame
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// The player's input for this frame: keys, pointer, touches, gamepad and the
// named axes. Filled by the window's event pump or by the automation script;
// gameplay reads it through Input::of(engine).
class Input {
public:
    virtual ~Input() = default;
    static Input* of(const Engine& engine);

    // ---- reading (gameplay)
    virtual bool key(Key k) const = 0;        // held
    virtual bool keyDown(Key k) const = 0;    // went down this frame
    virtual bool keyUp(Key k) const = 0;      // went up this frame
    // "Horizontal", "Vertical" (-1..1, smoothed), "Mouse X", "Mouse Y" (pointer
    // motion this frame), "Mouse ScrollWheel" (wheel steps this frame). 0 if unknown.
    virtual float axis(const std::string& name) const = 0;
    virtual Vec2 mousePosition() const = 0;   // screen pixels, origin top left
    virtual bool mouseButton(int button) const = 0;     // 0 left, 1 right, 2 middle; held
    virtual bool mouseButtonDown(int button) const = 0; // pressed this frame
    virtual bool mouseButtonUp(int button) const = 0;   // released this frame
    virtual const std::vector<Touch>& touches() const = 0;
    // The device's acceleration in g, when it has a sensor (phones); false on desktop.
    virtual bool acceleration(float& x, float& y, float& z) const = 0;

    // ---- feeding (window event pump, automation script)
    virtual void setKey(Key k, bool down) = 0;
    virtual void setMouseButton(int button, bool down) = 0;
    virtual void setMousePosition(Vec2 screenPixels) = 0;
    virtual void addScroll(float steps) = 0;
    // Holds a named axis at a value until changed again; NaN releases it.
    virtual void overrideAxis(const std::string& name, float value) = 0;
};

} // namespace eng
