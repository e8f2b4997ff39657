#pragma once

#include <chrono>

namespace eng {

// Real time between frames, for the windowed game's loop.
class FrameClock {
public:
    FrameClock() : last_(std::chrono::steady_clock::now()) {}

    // Seconds since the previous call (or since the clock was made).
    float tick() {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return dt;
    }

private:
    std::chrono::steady_clock::time_point last_;
};

} // namespace eng
