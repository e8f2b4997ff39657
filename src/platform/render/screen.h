#pragma once

#include "platform/math/rect.h"

#include <algorithm>
#include <functional>

namespace eng {

class Engine;

// How the picture is turned on the device, relative to its natural (portrait on a
// phone) orientation, as the system reports it. Landscape: the device's right edge
// is up; LandscapeFlipped: its left edge.
enum class DisplayOrientation { Unknown, Landscape, LandscapeFlipped, Portrait, PortraitFlipped };

// The screen the game draws to: its size in pixels (the drawable size, which on a
// high-DPI display is larger than the window's size in points) and its density.
// A service of the render module, kept current every frame.
class Screen {
public:
    static Screen* of(const Engine& engine);

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }

    // Pixels at the top that something over the game covers (the advert banner).
    // The GUI canvas and the scene UI are laid out in the area below them, so
    // nothing the player needs lies under it.
    float topInset() const { return std::clamp(topInset_, 0.0f, height_ * 0.5f); }
    void setTopInset(float pixels) { topInset_ = pixels; }
    // The screen below the top inset: pixels, origin top left.
    Rect layoutArea() const {
        const float inset = topInset();
        return {0, inset, static_cast<float>(width_), height_ - inset};
    }

    // Seconds without input before the device may dim; kNeverSleep keeps it on.
    // Accepted everywhere; the desktop build ignores it.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    int sleepTimeout = kSystemSetting;

    DisplayOrientation orientation() const { return orientation_; }
    void setOrientation(DisplayOrientation o) { orientation_ = o; }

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
    float topInset_ = 0;
    DisplayOrientation orientation_ = DisplayOrientation::Unknown;
    bool fullScreen_ = false;
    std::function<void(bool)> requestFullScreen_;
};

} // namespace eng
