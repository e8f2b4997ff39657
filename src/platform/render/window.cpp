/*
 * Opens an SDL window with an OpenGL ES context, visible or offscreen, and keeps its sizes,
 * density, orientation and modes in step with SDL. create does the setup in a fixed order: video,
 * attributes, window, context, then the settings that need a current context. Later, handleEvent
 * and setFullscreen call refreshSizes to read the sizes again. The destructor undoes the setup,
 * including for a window whose context could not be made.
 */
#include "platform/render/window.h"

#include "platform/core/log.h"
#include "platform/render/image.h"

#include <SDL.h>

namespace eng {

std::unique_ptr<Window> Window::createOffscreen(int width, int height) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.offscreen = true;
    o.vsync = false;
    return create(o);
}

std::unique_ptr<Window> Window::create(const WindowOptions& o) {
    // SDL picks its video driver when video starts, so the hint is given beforehand and only if
    // video is not already running.
    bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (o.offscreen && !videoWasUp) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no driver is active, and a std::string must not be built from null.
    w->driver_ = driver ? driver : "";
    w->offscreen_ = o.offscreen;

    // SDL reads these attributes when it creates the window and context, so they are set before
    // both. The reset drops values left from an earlier window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.offscreen) {
        // The offscreen driver shows nothing anyway; under another driver the window has to be
        // hidden explicitly.
        if (w->driver_ != "offscreen") flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
        if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!win) {
        Log::error(std::string("cannot open a window: ") + SDL_GetError());
        // window_ is still null here, so the destructor will not release the video subsystem; this
        // call balances the successful start above.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here on the destructor owns both the window and this object's hold on the video
    // subsystem.
    w->window_ = win;
    w->id_ = SDL_GetWindowID(win);
    // An unreadable icon only logs a warning; the window is still made.
    if (!o.iconPath.empty()) w->setIcon(o.iconPath);
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        Log::error(std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr; // the destructor closes the window
    }
    w->context_ = ctx;
    // The swap interval belongs to the current context, so this comes before setVsync.
    SDL_GL_MakeCurrent(win, ctx);
    w->fullscreen_ = !o.offscreen && o.fullscreen;
    w->setVsync(o.vsync && !o.offscreen);
    w->refreshSizes();
    return w;
}

// The context goes before its window. SDL counts subsystem starts, so quitting here leaves video
// running for other users that started it.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::refreshSizes() {
    auto* win = static_cast<SDL_Window*>(window_);
    SDL_GetWindowSize(win, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(win, &drawableW_, &drawableH_);
    // Falls back to the size in points, as if one point were one pixel.
    if (drawableW_ <= 0 || drawableH_ <= 0) {
        drawableW_ = windowW_;
        drawableH_ = windowH_;
    }
    // The display's reported density is preferred. Without it the estimate is 96 times the pixels
    // per point: 2560 pixels across 1280 points give 192.
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(win);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        dpi_ = ddpi;
    else
        dpi_ = 96.0f * (windowW_ > 0 ? static_cast<float>(drawableW_) / windowW_ : 1.0f);
    switch (display >= 0 ? SDL_GetDisplayOrientation(display) : SDL_ORIENTATION_UNKNOWN) {
    case SDL_ORIENTATION_LANDSCAPE:
        orientation_ = DisplayOrientation::Landscape;
        break;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        orientation_ = DisplayOrientation::LandscapeFlipped;
        break;
    case SDL_ORIENTATION_PORTRAIT:
        orientation_ = DisplayOrientation::Portrait;
        break;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        orientation_ = DisplayOrientation::PortraitFlipped;
        break;
    default:
        orientation_ = DisplayOrientation::Unknown;
        break;
    }
}

void Window::handleEvent(const void* sdlEvent) {
    const auto* e = static_cast<const SDL_Event*>(sdlEvent);
    // Events for other windows are dropped, so one event loop can feed several windows.
    if (!e || e->type != SDL_WINDOWEVENT || e->window.windowID != id_) return;
    switch (e->window.event) {
    // One resize can send more than one of these; refreshSizes just reads the current state, so
    // repeating it does no harm.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
#if SDL_VERSION_ATLEAST(2, 0, 18)
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
#endif
        refreshSizes();
        break;
    default:
        break;
    }
}

void Window::setFullscreen(bool on) {
    if (offscreen_ || on == fullscreen_) return;
    auto* win = static_cast<SDL_Window*>(window_);
    // SDL returns nonzero on failure; fullscreen_ then keeps its old value and still matches the
    // window. The flag 0 means windowed.
    if (SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    refreshSizes();
}

// Returns whether SDL accepted the interval. After a refusal vsync_ is false either way, but only
// a failed attempt to turn it on is logged.
bool Window::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        vsync_ = false;
        if (on) Log::info(std::string("vsync unavailable: ") + SDL_GetError());
        return false;
    }
    vsync_ = on;
    return true;
}

void Window::swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    ++swaps_;
}

void Window::makeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

std::string Window::title() const {
    return SDL_GetWindowTitle(static_cast<SDL_Window*>(window_));
}

// Rows are handed over as width * 4 bytes in r, g, b, a order, so a 32-pixel-wide icon has a pitch
// of 128. If loading fails, an earlier icon and hasIcon_ stay as they were.
bool Window::setIcon(const std::string& pngPath) {
    Image img = loadImageFile(pngPath);
    if (img.empty()) {
        Log::warning("window icon " + pngPath + " cannot be read");
        return false;
    }
    // The surface borrows the pixels; SDL copies them into the window's icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        img.rgba.data(), img.width, img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        Log::warning(std::string("window icon: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(static_cast<SDL_Window*>(window_), icon);
    // Frees only the surface; the pixels belong to img, which must outlive it.
    SDL_FreeSurface(icon);
    hasIcon_ = true;
    return true;
}

} // namespace eng
