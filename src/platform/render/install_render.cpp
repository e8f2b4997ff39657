/*
 * Builds a window, a renderer and a RenderSystem from the options and hands the system to the
 * engine, which owns it from then on. The GL path needs both a window and a working GlRenderer; if
 * either is lacking, control falls through to NullRenderer, so the system is built with a renderer
 * in every case. Component registration and the screenshot call are separate entry points, and the
 * latter needs a RenderSystem to be installed.
 */
#include "platform/render/install_render.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/component_registry.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"

namespace eng {

RenderSystem* installRender(Engine& engine, const RenderOptions& o) {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    if (o.backend == RenderBackend::GL) {
        WindowOptions wo;
        wo.title = o.title;
        // A missing icon costs only a warning; the window is still made, with iconPath left at its
        // default.
        if (auto icon = Assets::resolve(o.icon))
            wo.iconPath = *icon;
        else
            Log::warning("window icon " + o.icon + " is missing");
        wo.width = o.width;
        wo.height = o.height;
        wo.fullscreen = o.fullscreen;
        wo.vsync = o.vsync;
        wo.offscreen = o.offscreen;
        window = Window::create(wo);
        if (window) {
            // Made after the window because GL calls need a current context, and judged by ok()
            // since the constructor returns no result.
            auto gl = std::make_unique<GlRenderer>();
            if (gl->ok()) {
                Log::info("renderer: " + gl->capabilities().deviceName + ", " +
                          gl->capabilities().deviceVersion + " (" + window->videoDriver() + ")");
                renderer = std::move(gl);
            } else {
                // Without GL the window is dropped too, so the system gets a null window along
                // with the null renderer.
                window.reset();
            }
        }
        if (!renderer) Log::error("no OpenGL ES 3.0 rendering: drawing nothing");
    }
    if (!renderer) renderer = std::make_unique<NullRenderer>(o.nullCapabilities);
    auto system =
        std::make_unique<RenderSystem>(engine, std::move(window), std::move(renderer), o.quality);
    // This also covers a GL start that fell back: the screen then reports the size asked for in
    // the options.
    if (system->isNullBackend()) system->screen().setSize(o.width, o.height);
    system->setBuildsNullViews(o.buildNullViews);
    // own takes the unique_ptr, so the raw pointer is what remains for addSystem and for the
    // caller, who must not delete it.
    RenderSystem* raw = engine.own(std::move(system));
    engine.addSystem(raw);
    return raw;
}

void registerRenderComponents(ComponentRegistry& r) {
    r.add<Camera>("Camera");
    r.add<Light>("Light");
    r.add<MeshFilter>("MeshFilter");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<RenderSettings>("RenderSettings");
}

bool saveScreenshot(Engine& engine, const std::string& path) {
    auto* rs = RenderSystem::of(engine);
    if (!rs) {
        Log::warning("screenshot " + path + ": no renderer installed");
        return false;
    }
    return rs->screenshot(path);
}

} // namespace eng
