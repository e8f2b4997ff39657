#pragma once

namespace eng {

class Engine;

// The windowed game's events, taken once a frame: a close request quits the engine,
// F11 toggles fullscreen, focus changes and the app's trips to the background reach
// the engine (Engine::setFocused), window events keep the window's sizes current
// and the rest (keys, pointer, touches, gamepads, the accelerometer) goes to the
// input state.
// It opens the gamepad and sensor devices for the life of the pump.
class EventPump {
public:
    explicit EventPump(Engine& engine);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Takes every event waiting now.
    void poll();

private:
    Engine& engine_;
    bool devicesOpen_ = false;
};

} // namespace eng
