#pragma once

#include "platform/render/renderer.h"

#include <string>

namespace eng {

class ComponentRegistry;
class Engine;
class RenderSystem;

enum class RenderBackend {
    Null, // headless: records what would be drawn
    GL,   // OpenGL ES 3.0 in an SDL window (or offscreen)
};

struct RenderOptions {
    RenderBackend backend = RenderBackend::GL;
    bool offscreen = false; // no visible window (CI, screenshots); see WindowOptions
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    int quality = 3; // QualitySettings level, 0..5
    std::string title = "Offroad";
    std::string icon = "images/icon_64.png"; // asset shown as the window's icon
    bool buildNullViews = true; // false: the null back end builds no views (see RenderSystem)
    // What the null back end reports (tests set what they need).
    RenderCapabilities nullCapabilities;
};

// Creates the render back end and its system and registers the services: RenderSystem,
// Renderer, ImmediateRenderer, Screen, QualitySettings, SystemInfo, RenderScene, Window.
// When the GL back end cannot start (no display, no GL ES 3) it logs why and falls
// back to the null one.
RenderSystem* installRender(Engine& engine, const RenderOptions& options);

// Camera, Light, MeshFilter, MeshRenderer, RenderSettings.
void registerRenderComponents(ComponentRegistry& registry);

// A PNG of the current frame after its 3D views and GUI (see RenderSystem::screenshot).
bool saveScreenshot(Engine& engine, const std::string& path);

} // namespace eng
