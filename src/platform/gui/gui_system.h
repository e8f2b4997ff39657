#pragma once

#include "platform/core/engine_system.h"
#include "platform/gui/font.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_painter.h"
#include "platform/gui/gui_textures.h"
#include "platform/gui/scene_ui.h"

namespace eng {

class ComponentRegistry;
class ImmediateRenderer;

// The GUI stage of the frame. For every pointer and key event of the frame it
// offers the event to the scene UI, and unless a scene UI button takes it, runs
// one immediate GUI pass for it; then it draws the scene UI and runs the
// drawing pass of the immediate GUI on top.
class GuiSystem final : public EngineSystem {
public:
    GuiSystem();

    void onGui(Engine& engine) override;
    void onFrameEnd(Engine& engine) override;
    void onSceneUnloading(Engine& engine) override;

    Gui& gui() { return gui_; }
    SceneUi& sceneUi() { return sceneUi_; }
    Fonts& fonts() { return fonts_; }
    GuiTextures& textures() { return textures_; }
    GuiPainter& painter() { return painter_; }

    // Screen size in pixels the GUI lays out for: the render module's Screen, unless
    // set here (tests, tools); 1280x720 with neither.
    void setScreenSize(int width, int height) {
        screen_ = {float(width), float(height)};
        screenSet_ = true;
    }
    Vec2 screenSize(const Engine& engine) const;
    // Where to draw; null: the engine's ImmediateRenderer service (none: nothing is drawn).
    void setRenderer(ImmediateRenderer* r) { renderer_ = r; }

private:
    void runPass(Engine& engine, const Event& e, GuiPainter* painter);

    Fonts fonts_;
    GuiTextures textures_;
    Gui gui_{fonts_};
    SceneUi sceneUi_;
    GuiPainter painter_;
    ImmediateRenderer* renderer_ = nullptr;
    Vec2 screen_{1280, 720};
    bool screenSet_ = false;
    int heldButtons_ = 0; // pointer buttons down, as the frame's events go by
};

// Creates the GUI back end: registers Gui, SceneUi, GuiTextures and itself as services
// and adds the GUI system (install it after input and render).
GuiSystem* installGui(Engine& engine);

// Makes Canvas, UiRect, UiText, UiImage and UiButton known to scene data.
void registerGuiComponents(ComponentRegistry& registry);

} // namespace eng
