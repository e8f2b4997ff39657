/*
 * Turns raw key, pointer, touch and gamepad changes into what gameplay reads for one frame. The
 * feeding methods update held state at once and, for keys and the pointer, queue events;
 * beginFrame then measures motion and steps the axes, and endFrame drops whatever lasts one frame.
 * Input fed between endFrame and the next beginFrame is thus seen whole in the coming frame. Reads
 * of keys, axes and touches pass through the state set by captureForWindow, while feeding goes on
 * regardless, so the held state stays true under a window.
 */
#include "platform/input/input_state.h"

#include "platform/core/engine.h"
#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace eng {

Input* Input::of(const Engine& engine) {
    return engine.service<Input>();
}

InputState::InputState() : bindings_(defaultAxisBindings()) {}

// ---------------------------------------------------------------- frame

void InputState::beginFrame(float dt) {
    // Pointer motion since the last frame, up positive.
    Vec2 moved = pointerJumped_ ? Vec2{} : mouse_ - mouseAtFrameStart_;
    // Screen y grows downwards, so it is negated for the axis: a pointer going from (100, 100) to
    // (150, 80) moved (50, -20), which reads as 0.5 on "Mouse X" and 0.2 on "Mouse Y".
    mouseAtFrameStart_ = mouse_;
    pointerJumped_ = false;
    mouseAxes_ = Vec2{moved.x, -moved.y} / kPointerPixelsPerUnit;

    // Touch deltas are measured here once, however many moves arrived, so they cover the whole way
    // since the previous beginFrame.
    for (size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].delta = touches_[i].position - touchAtFrameStart_[i];
        touchAtFrameStart_[i] = touches_[i].position;
    }

    // The table can change through bindings(), so the axis states are matched to its length before
    // they are indexed.
    axes_.resize(bindings_.size());
    for (size_t i = 0; i < bindings_.size(); ++i) {
        float target = keyTarget(bindings_[i]);
        float& v = axes_[i].value;
        if (target != 0) {
            // With snap, reversing starts from rest: a value of 0.8 with the opposite key held
            // drops to 0 first, then heads for -1, instead of having to unwind the 0.8.
            if (bindings_[i].snap && v != 0 && sign(v) != sign(target)) v = 0;
            v = moveTowards(v, target, bindings_[i].sensitivity * dt);
        } else {
            v = moveTowards(v, 0, bindings_[i].gravity * dt);
        }
    }
}

void InputState::endFrame() {
    for (auto& k : keys_)
        k.down = k.up = false;
    for (auto& b : buttons_)
        b.down = b.up = false;
    for (auto& b : pad_)
        b.down = b.up = false;
    scroll_ = 0;
    mouseAxes_ = {};
    events_.clear();
    eventsHidden_ = false;
    // The index advances only when a touch stays, because erasing moves the next one into the same
    // slot. Both parallel vectors lose the same entry, or later deltas would use another finger's
    // start.
    for (size_t i = 0; i < touches_.size();) {
        if (touches_[i].phase == Touch::Phase::Ended) {
            // The finger has lifted, so its id must stop being hidden: a later touch may reuse it
            // and has to be visible.
            std::erase(hiddenTouches_, touches_[i].id);
            touches_.erase(touches_.begin() + static_cast<long>(i));
            touchAtFrameStart_.erase(touchAtFrameStart_.begin() + static_cast<long>(i));
        } else {
            touches_[i].phase = Touch::Phase::Stationary;
            touches_[i].delta = {};
            ++i;
        }
    }
}

// ---------------------------------------------------------------- axes

const AxisBinding* InputState::binding(const std::string& name, size_t* at) const {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].name == name) {
            if (at) *at = i;
            return &bindings_[i];
        }
    return nullptr;
}

// Adds up the held keys of both sides. Opposite keys cancel to 0, and two keys for the same side
// give 2, clamped to 1. It reads through key(), so captured or hidden keys do not push an axis.
float InputState::keyTarget(const AxisBinding& b) const {
    float t = 0;
    for (Key k : b.positiveKeys)
        if (key(k)) t += 1;
    for (Key k : b.negativeKeys)
        if (key(k)) t -= 1;
    return clamp(t, -1.0f, 1.0f);
}

// Picks the stick or the trigger pair, whichever is further from 0; a tie goes to the stick. With
// the stick at 0.5 and triggers at 0.9 and 0.2, the pair gives 0.7 and wins.
float InputState::padValue(const AxisBinding& b) const {
    if (!gamepadConnected_ || captured_) return 0;
    auto live = [&](GamepadAxis a) {
        // Count marks a control that is not bound; it would index past the end of padAxes_.
        if (a == GamepadAxis::Count) return 0.0f;
        float v = padAxes_[static_cast<size_t>(a)];
        return std::fabs(v) < b.deadZone ? 0.0f : v;
    };
    float stick = live(b.stick);
    float triggers = live(b.positiveTrigger) - live(b.negativeTrigger);
    return std::fabs(triggers) > std::fabs(stick) ? triggers : stick;
}

// Capture is tested first, so even an overridden axis reads 0 under a window. After that a forced
// value beats both keys and gamepad.
float InputState::axis(const std::string& name) const {
    if (captured_) return 0;
    size_t i = 0;
    if (const AxisBinding* b = binding(name, &i)) {
        if (i < axes_.size() && !std::isnan(axes_[i].forced)) return axes_[i].forced;
        // A binding without a state yet, as before the first beginFrame, counts as 0 from the
        // keys.
        float keys = i < axes_.size() ? axes_[i].value : 0.0f;
        float pad = padValue(*b);
        // The control pushed further wins, so a resting stick never masks the keys.
        return std::fabs(pad) > std::fabs(keys) ? pad : keys;
    }
    // Overrides come before the built-in mouse names, so a script can replace "Mouse X" or define
    // a name that has no binding.
    for (auto& [n, v] : otherOverrides_)
        if (n == name) return v;
    if (name == "Mouse X") return mouseAxes_.x;
    if (name == "Mouse Y") return mouseAxes_.y;
    if (name == "Mouse ScrollWheel") return scroll_;
    return 0;
}

float InputState::axisRaw(const std::string& name) const {
    if (captured_) return 0;
    size_t i = 0;
    if (const AxisBinding* b = binding(name, &i)) {
        if (i < axes_.size() && !std::isnan(axes_[i].forced)) return axes_[i].forced;
        float keys = keyTarget(*b);
        float pad = padValue(*b);
        return std::fabs(pad) > std::fabs(keys) ? pad : keys;
    }
    // Names outside the table have no smoothing to skip, so axis() answers for them, overrides
    // included.
    return axis(name);
}

void InputState::overrideAxis(const std::string& name, float value) {
    size_t i = 0;
    if (binding(name, &i)) {
        // An override may come before the first beginFrame has sized the states. Storing NaN here
        // is itself the release, since the readers test for it.
        axes_.resize(bindings_.size());
        axes_[i].forced = value;
        return;
    }
    auto it = std::find_if(otherOverrides_.begin(), otherOverrides_.end(),
                           [&](auto& o) { return o.first == name; });
    // Unbound names have no slot to hold NaN, so releasing one removes its entry; releasing a name
    // that was not held does nothing.
    if (std::isnan(value)) {
        if (it != otherOverrides_.end()) otherOverrides_.erase(it);
    } else if (it != otherOverrides_.end()) {
        it->second = value;
    } else {
        otherOverrides_.emplace_back(name, value);
    }
}

// ---------------------------------------------------------------- keys and pointer

void InputState::setKey(Key k, bool down) {
    if (k == Key::None || k == Key::Count) return;
    Switch& s = keys_[index(k)];
    // Setting a key to the state it already has must not raise a second down flag or event.
    if (s.held == down) return;
    // A hidden release still updates the held state but queues no event, since gameplay never saw
    // the matching press.
    if (!s.set(down)) return;
    InputEvent e{down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, mouse_};
    e.key = k;
    events_.push_back(e);
}

void InputState::setMouseButton(int button, bool down) {
    if (!validButton(button) || buttons_[button].held == down) return;
    if (!buttons_[button].set(down)) return;
    InputEvent e{down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, mouse_};
    e.button = button;
    events_.push_back(e);
}

void InputState::pushPointerMove(Vec2 p) {
    // Motion between two other events is one event: the GUI needs where the pointer
    // is, not every step of the way.
    if (!events_.empty() && events_.back().type == InputEvent::Type::PointerMove)
        events_.back().position = p;
    else
        events_.push_back({InputEvent::Type::PointerMove, p});
}

void InputState::setMousePosition(Vec2 p) {
    if (p == mouse_) return;
    mouse_ = p;
    pushPointerMove(p);
}

// Steps add up for the axis while each call keeps its own event: 1 and then 2 in one frame read as
// 3 on the axis and as two events.
void InputState::addScroll(float steps) {
    if (steps == 0) return;
    scroll_ += steps;
    InputEvent e{InputEvent::Type::Scroll, mouse_};
    e.scroll = steps;
    events_.push_back(e);
}

const std::vector<InputEvent>& InputState::events() const {
    static const std::vector<InputEvent> none;
    return captured_ || eventsHidden_ ? none : events_;
}

// ---------------------------------------------------------------- a window over the game

void InputState::captureForWindow(bool captured) {
    if (captured == captured_) return;
    captured_ = captured;
    if (captured) return;
    // Lasts until endFrame, so the click that closed the window does not also reach the game's
    // events.
    eventsHidden_ = true;
    // If Space is held as the window goes, gameplay reads it as up until it is released, and the
    // next press counts as usual. The one-frame flags are cleared so that a change made under the
    // window is not reported late.
    auto hide = [](Switch& s) {
        s.hidden = s.held;
        s.down = s.up = false;
    };
    for (auto& k : keys_)
        hide(k);
    for (auto& b : buttons_)
        hide(b);
    for (auto& b : pad_)
        hide(b);
    hiddenTouches_.clear();
    for (const Touch& t : touches_)
        if (t.phase != Touch::Phase::Ended) hiddenTouches_.push_back(t.id);
}

// ---------------------------------------------------------------- touch

const std::vector<Touch>& InputState::touches() const {
    static const std::vector<Touch> none;
    if (captured_) return none;
    if (hiddenTouches_.empty()) return touches_;
    // The filtered list is rebuilt in a shared member on each call, so a reference from an earlier
    // call shows the new contents.
    visibleTouches_.clear();
    for (const Touch& t : touches_)
        if (std::find(hiddenTouches_.begin(), hiddenTouches_.end(), t.id) == hiddenTouches_.end())
            visibleTouches_.push_back(t);
    return visibleTouches_;
}

// Ended touches stay listed until endFrame but are skipped here, so an id that lifts and lands
// again in one frame gets a new entry.
Touch* InputState::findTouch(int id) {
    for (Touch& t : touches_)
        if (t.id == id && t.phase != Touch::Phase::Ended) return &t;
    return nullptr;
}

void InputState::touchDown(int id, Vec2 p) {
    // A second down for a finger that is already down counts as a move, which keeps one live entry
    // per id.
    if (findTouch(id)) {
        touchMove(id, p);
        return;
    }
    Touch t;
    t.id = id;
    t.position = p;
    t.phase = Touch::Phase::Began;
    touches_.push_back(t);
    touchAtFrameStart_.push_back(p);
    if (pointerFinger_ < 0) {
        pointerFinger_ = id;
        // The pointer jumps to the finger; that jump is not motion.
        pointerJumped_ = true;
        // The position goes first, so that the press event carries the place where the finger
        // landed.
        setMousePosition(p);
        setMouseButton(0, true);
    }
}

void InputState::touchMove(int id, Vec2 p) {
    Touch* t = findTouch(id);
    if (!t) return;
    t->position = p;
    // A new touch stays Began for its whole first frame even if it moves, so its start is not
    // missed.
    if (t->phase != Touch::Phase::Began) t->phase = Touch::Phase::Moved;
    if (id == pointerFinger_) setMousePosition(p);
}

void InputState::touchUp(int id, Vec2 p) {
    Touch* t = findTouch(id);
    if (!t) return;
    t->position = p;
    t->phase = Touch::Phase::Ended;
    if (id == pointerFinger_) {
        setMousePosition(p);
        setMouseButton(0, false);
        // Fingers still down do not take over the pointer; the next finger to land does.
        pointerFinger_ = -1;
    }
}

// ---------------------------------------------------------------- gamepad, sensors

void InputState::setGamepadConnected(bool connected) {
    gamepadConnected_ = connected;
    if (connected) return;
    // An unplugged pad sends no releases, so its buttons are let go and its axes zeroed here;
    // otherwise the last push would last forever.
    for (auto& b : pad_)
        b.set(false);
    padAxes_.fill(0);
}

void InputState::setGamepadButton(GamepadButton b, bool down) {
    if (b == GamepadButton::Count) return;
    pad_[padIndex(b)].set(down);
}

void InputState::setGamepadAxis(GamepadAxis a, float value) {
    if (a == GamepadAxis::Count) return;
    bool trigger = a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger;
    // Triggers have no negative side, so their range starts at 0; sticks use -1 to 1.
    padAxes_[static_cast<size_t>(a)] = clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

float InputState::gamepadAxis(GamepadAxis a) const {
    if (a == GamepadAxis::Count || captured_) return 0;
    return padAxes_[static_cast<size_t>(a)];
}

void InputState::setAcceleration(bool present, float x, float y, float z) {
    accelPresent_ = present;
    accel_[0] = x;
    accel_[1] = y;
    accel_[2] = z;
}

// When it returns false, the caller's x, y and z are left untouched.
bool InputState::acceleration(float& x, float& y, float& z) const {
    if (!accelPresent_) return false;
    x = accel_[0];
    y = accel_[1];
    z = accel_[2];
    return true;
}

} // namespace eng
