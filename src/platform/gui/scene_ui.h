#pragma once

#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/math/rect.h"

#include <vector>

namespace eng {

class Canvas;
class Engine;
class Fonts;
class GuiPainter;
class Object;
class UiButton;

// The scene UI of the engine's canvases: draws their images and texts, and turns
// pointer events into button clicks (press and release inside the same button).
// A pointer event that a button takes does not go on to the immediate GUI.
class SceneUi {
public:
    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);

    // True when the event was taken by a button (pressed on one, or the release
    // or motion of a press that started on one).
    bool handle(const InputEvent& event, Vec2 screenPixels);
    void draw(GuiPainter& painter, Fonts& fonts, Vec2 screenPixels);
    // The topmost live, interactable button under a screen point.
    UiButton* buttonAt(Vec2 point, Vec2 screenPixels);
    // Forgets a press in progress (the scene is going).
    void reset();

private:
    // Canvases by sorting order (stable), each with its objects in hierarchy order.
    template <class F>
    void forEachObject(F&& visit);
    std::vector<Ref<Canvas>> canvases_;
    Ref<UiButton> pressed_;
};

// Clicks the scene UI button on an object (the automation script's `ui OBJECT`);
// false when it has no button that is active and interactable.
bool pressUiButton(Engine& engine, Object& object);

} // namespace eng
