#pragma once

#include "platform/input/input.h"
#include "platform/math/vec2.h"

namespace eng {

enum class EventType {
    MouseDown,
    MouseUp,
    MouseMove,
    MouseDrag,
    KeyDown,
    KeyUp,
    ScrollWheel,
    Repaint, // the pass that draws
    Used     // taken by a control; later controls of the pass leave it alone
};

// The event a GUI pass is about; set while the pass runs (Event::current).
struct Event {
    EventType type = EventType::Repaint;
    Vec2 mousePosition; // screen pixels, origin top left
    int button = 0;     // mouse button of MouseDown/MouseUp/MouseDrag
    Key keyCode = Key::None;
    float scrollDelta = 0; // wheel steps of ScrollWheel

    // Marks the event as taken.
    void use() { type = EventType::Used; }
    bool isMouse() const {
        return type == EventType::MouseDown || type == EventType::MouseUp ||
               type == EventType::MouseMove || type == EventType::MouseDrag;
    }

    // The event of the GUI pass running now; null outside the passes.
    inline static Event* current = nullptr;
};

} // namespace eng
