#pragma once

#include "platform/render/screen.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

struct WindowOptions {
    std::string title = "Offroad";
    std::string iconPath;           // PNG file for the title bar and task switcher; empty: none
    int width = 1280, height = 720; // window size in points (pixels at normal density)
    bool fullscreen = false;        // desktop-sized fullscreen
    bool vsync = true;
    // No visible window: SDL's offscreen driver (GL ES through Mesa's EGL, in software)
    // when video is not started yet, else a hidden window.
    bool offscreen = false;
    bool highDpi = true;
};

// The game window: an SDL window with an OpenGL ES 3.0 context (24-bit depth). Keeps
// the drawable size in pixels current from window events. The header stays free of
// SDL: events arrive as `const void*` pointing at an SDL_Event.
class Window {
public:
    // nullptr (after logging why) when no window or context can be made.
    static std::unique_ptr<Window> create(const WindowOptions& options);
    static std::unique_ptr<Window> createOffscreen(int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feed every polled SDL_Event; window events update sizes and density.
    void handleEvent(const void* sdlEvent);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void setFullscreen(bool on);
    bool isFullscreen() const { return fullscreen_; }
    bool setVsync(bool on);
    bool vsync() const { return vsync_; }
    // Presents the frame.
    void swap();
    // Frames shown so far (swaps).
    int swapCount() const { return swaps_; }
    void makeCurrent();
    void setTitle(const std::string& title);
    std::string title() const;
    // Shows the PNG at that path as the window's icon; false (after a warning) when it
    // cannot be read.
    bool setIcon(const std::string& pngPath);
    bool hasIcon() const { return hasIcon_; }

    bool isOffscreen() const { return offscreen_; }
    // Pixels of the drawable (larger than the window size on high-DPI screens).
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // The window's size in points.
    int width() const { return windowW_; }
    int height() const { return windowH_; }
    float dpi() const { return dpi_; }
    DisplayOrientation orientation() const { return orientation_; }
    // SDL's id of the window, for matching events.
    uint32_t id() const { return id_; }
    const std::string& videoDriver() const { return driver_; }

private:
    Window() = default;
    void refreshSizes();
    void* window_ = nullptr;  // SDL_Window
    void* context_ = nullptr; // SDL_GLContext
    uint32_t id_ = 0;
    bool offscreen_ = false;
    int swaps_ = 0;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool hasIcon_ = false;
    int drawableW_ = 0, drawableH_ = 0, windowW_ = 0, windowH_ = 0;
    float dpi_ = 96;
    DisplayOrientation orientation_ = DisplayOrientation::Unknown;
    std::string driver_;
};

} // namespace eng
