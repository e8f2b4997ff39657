/*
 * Turns the frame's input into GUI work and then paints the result. Input events go one at a time,
 * in arrival order, to the scene UI first; those it leaves are converted and run as immediate GUI
 * passes without a painter. One repaint pass with the painter closes the frame, so even a frame
 * without input runs a pass. The mask of held pointer buttons lives across frames, because a drag
 * can outlast the frame in which it began.
 */
#include "platform/gui/gui_system.h"

#include "platform/core/engine.h"
#include "platform/data/component_registry.h"
#include "platform/gui/canvas.h"
#include "platform/gui/ui_button.h"
#include "platform/gui/ui_image.h"
#include "platform/gui/ui_rect.h"
#include "platform/gui/ui_text.h"
#include "platform/render/immediate.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"

#include <memory>

namespace eng {

namespace {

Event toGuiEvent(const InputEvent& in, int heldButtons) {
    Event e;
    e.mousePosition = in.position;
    e.button = in.button;
    e.keyCode = in.key;
    e.scrollDelta = in.scroll;
    switch (in.type) {
    case InputEvent::Type::PointerDown:
        e.type = EventType::MouseDown;
        break;
    case InputEvent::Type::PointerUp:
        e.type = EventType::MouseUp;
        break;
    case InputEvent::Type::PointerMove:
        e.type = heldButtons ? EventType::MouseDrag : EventType::MouseMove;
        break;
    case InputEvent::Type::KeyDown:
        e.type = EventType::KeyDown;
        break;
    case InputEvent::Type::KeyUp:
        e.type = EventType::KeyUp;
        break;
    case InputEvent::Type::Scroll:
        e.type = EventType::ScrollWheel;
        break;
    }
    return e;
}

} // namespace

GuiSystem::GuiSystem() = default;

// Runs the engine's GUI step between beginPass and endPass, so the GUI code it reaches works on
// this one event. The painter is null for input events and set only for the repaint.
void GuiSystem::runPass(Engine& engine, const Event& e, GuiPainter* painter) {
    gui_.beginPass(e, painter);
    engine.runGuiPass();
    gui_.endPass();
}

// A size set by setScreenSize wins over the Screen service; with neither, screen_ still holds its
// 1280x720 default.
Vec2 GuiSystem::screenSize(const Engine& engine) const {
    if (screenSet_) return screen_;
    if (const Screen* s = Screen::of(engine)) return {float(s->width()), float(s->height())};
    return screen_;
}

void GuiSystem::onGui(Engine& engine) {
    gui_.resetFrameCount();
    const Vec2 screen = screenSize(engine);
    Input* input = Input::of(engine);
    if (input) {
        const std::vector<InputEvent>& events = input->events();
        // A window that takes the input mid-frame (an advert a button started) gets
        // the rest of the frame's events too.
        for (size_t i = 0; i < events.size() && !input->capturedByWindow(); ++i) {
            const InputEvent& in = events[i];
            bool taken = sceneUi_.handle(in, screen);
            // The mask is updated even for events a scene button took, and before the conversion
            // below. Pressing button 1 sets bit 1 (mask 2), so later moves become MouseDrag until
            // its release clears the bit.
            if (in.type == InputEvent::Type::PointerDown) heldButtons_ |= 1 << in.button;
            if (in.type == InputEvent::Type::PointerUp) heldButtons_ &= ~(1 << in.button);
            if (!taken) runPass(engine, toGuiEvent(in, heldButtons_), nullptr);
        }
        // Presses in progress are forgotten: their releases go to the window.
        if (input->capturedByWindow()) {
            sceneUi_.reset();
            gui_.cancelPress();
            heldButtons_ = 0;
        }
    }

    ImmediateRenderer* r = renderer_ ? renderer_ : ImmediateRenderer::of(engine);
    // A headless run that only simulates paints nothing; the passes still run, so the
    // components' GUI steps (and their game logic) happen as in any other run.
    if (const RenderSystem* rs = RenderSystem::of(engine); !renderer_ && rs && !rs->buildsViews())
        r = nullptr;
    painter_.begin(r, screen);
    sceneUi_.draw(painter_, fonts_, screen);
    Event repaint;
    repaint.type = EventType::Repaint;
    if (input) repaint.mousePosition = input->mousePosition();
    runPass(engine, repaint, &painter_);
    painter_.end();
}

void GuiSystem::onFrameEnd(Engine&) {
    fonts_.endFrame();
}

void GuiSystem::onSceneUnloading(Engine&) {
    // heldButtons_ is kept, so a pointer button held across the unload still turns moves into
    // drags.
    sceneUi_.reset();
}

GuiSystem* installGui(Engine& engine) {
    GuiSystem* system = engine.own(std::make_unique<GuiSystem>());
    // These services point into the GuiSystem object itself, so they are valid only while the
    // engine keeps it alive.
    engine.setService<Gui>(&system->gui());
    engine.setService<SceneUi>(&system->sceneUi());
    engine.setService<GuiTextures>(&system->textures());
    engine.setService<GuiSystem>(system);
    engine.addSystem(system);
    return system;
}

void registerGuiComponents(ComponentRegistry& r) {
    // Scene data refers to components by these strings, so changing one breaks scenes that use it.
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<UiText>("UiText");
    r.add<UiImage>("UiImage");
    r.add<UiButton>("UiButton");
}

} // namespace eng
