#pragma once

#include "platform/core/engine_system.h"
#include "platform/render/level_streamer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_scene.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/system_info.h"

#include <memory>
#include <string>

namespace eng {

class Camera;
class CubeRenderTexture;
class Engine;
class RenderTexture;
class Window;

// The render stage of the frame. The frame's drawing begins with the frame (so that
// cameras rendered by components during their steps count in it); onRender draws every enabled
// camera (cameras into textures first, then by depth), telling each camera's object after it
// rendered; the GUI stage then draws into the screen through ImmediateRenderer::of(engine);
// onFrameEnd hands the frame to the device; a window shows it at the start of the next
// frame's render stage, so that the next frame's game logic overlaps its drawing.
class RenderSystem final : public EngineSystem {
public:
    RenderSystem(Engine& engine, std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer,
                 int qualityLevel);
    ~RenderSystem() override;
    static RenderSystem* of(const Engine& engine);

    Renderer& renderer() { return *renderer_; }
    // The window (nullptr with the null back end).
    Window* window() { return window_.get(); }
    bool isNullBackend() const { return !window_; }
    // With the null back end: false skips building the views that nothing will draw,
    // cube faces too (cameras still hear they rendered); headless runs that only simulate.
    void setBuildsNullViews(bool on) { buildsNullViews_ = on; }
    // False for such a run: nothing it would draw is ever looked at.
    bool buildsViews() const { return buildsNullViews_ || !isNullBackend(); }
    Screen& screen() { return screen_; }
    QualitySettings& quality() { return quality_; }
    SystemInfo& systemInfo() { return *info_; }
    RenderScene& scene() { return scene_; }
    // Builds and lets go of the levels of detail made on demand, before each frame's views.
    LevelStreamer& levels() { return levels_; }

    // Renders one camera now into its target (the screen unless it has a target texture).
    void renderCamera(Camera& camera);
    // Renders the faces of a cube target chosen by faceMask from the camera's position;
    // the camera's object hears onCameraRendered after each face.
    bool renderCameraToCube(Camera& camera, CubeRenderTexture& cube, int faceMask);
    // A PNG of the current frame (3D views and GUI). Offscreen, or while the window's
    // frame waits for its swap, it is read at once; once a windowed frame was swapped
    // (the render stage has begun) it is taken at the end of the frame. False with the
    // null back end.
    bool screenshot(const std::string& path);
    // A screenshot waits for the end of the frame being drawn.
    bool screenshotPending() const { return !pendingShot_.empty(); }
    // The screen's pixels as drawn so far (rows from the top, alpha 255).
    bool readScreen(Image& out);
    // The work of the frame being drawn (the last frame's, between frames).
    const FrameStats& frameStats() const { return renderer_->frameStats(); }

    void onFrameBegin(Engine& engine) override;
    void onRender(Engine& engine) override;
    void onFrameEnd(Engine& engine) override;
    // A scene load blocks the loop: the frame before it (a loading picture) is shown first.
    void onSceneUnloading(Engine& engine) override;

private:
    void refreshScreen();
    // The screen as a PNG, read and written a band of rows at a time.
    bool writeScreen(const std::string& path);
    void renderInto(Camera& camera);
    void uploadStaticMeshes();

    Engine& engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    Screen screen_;
    QualitySettings quality_;
    std::unique_ptr<SystemInfo> info_;
    RenderScene scene_;
    LevelStreamer levels_;
    // 3D views drawn below the screen's resolution (low quality levels), then scaled up.
    std::shared_ptr<RenderTexture> scaled_;
    bool useScaled_ = false;
    bool buildsNullViews_ = true;
    // Swaps the window if a finished frame waits to be shown.
    void presentDueFrame();
    bool swapDue_ = false; // the back buffer holds a finished frame not yet shown
    std::string pendingShot_;
    // Every view is built here (one at a time: a view is drawn before the hooks after
    // it run), so steady frames allocate no view lists.
    ViewSetup view_;
};

} // namespace eng
