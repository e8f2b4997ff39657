#pragma once

#include <functional>

namespace eng {

class Engine;

// The screen the game draws to: its size in pixels (the drawable size, which on a
// high-DPI display is larger than the window's size in points) and its density.
// A service of the render module, kept current every frame.
class Screen {
public:
    static Screen* of(const Engine& engine);

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }

    // Seconds without input before the device may dim; kNeverSleep keeps it on.
    // Accepted everywhere; the desktop build ignores it.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    int sleepTimeout = kSystemSetting;

    bool fullScreen() const { return fullScreen_; }
    // Asks the window to change (nothing happens without one).
    void setFullScreen(bool on) {
        if (requestFullScreen_) requestFullScreen_(on);
    }

    // ---- kept by the render system
    void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    void setDpi(float d) { dpi_ = d; }
    void setFullScreenState(bool on) { fullScreen_ = on; }
    void setFullScreenHandler(std::function<void(bool)> h) { requestFullScreen_ = std::move(h); }

private:
    int width_ = 1280, height_ = 720;
    float dpi_ = 96;
    bool fullScreen_ = false;
    std::function<void(bool)> requestFullScreen_;
};

} // namespace eng
