/*
 * Finds a rectangle by climbing from its object to the canvas and laying out each level inside its
 * parent's on the way back, then scales and flips the result for the screen. Nothing is cached, so
 * a changed field counts from the next call.
 */
#include "platform/gui/ui_rect.h"

#include "platform/data/fields.h"
#include "platform/gui/canvas.h"

namespace eng {

void UiRect::describe(Fields<UiRect>& f) {
    f.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("position", &UiRect::position)
        .field("size", &UiRect::size);
}

Rect UiRect::layout(const Rect& parent) const {
    Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // A negative size insets: in a parent 200 wide with anchors 0 and 1, size.x -20 gives 180, and
    // with a centred pivot the left edge lands at 10.
    Vec2 extent{hi.x - lo.x + size.x, hi.y - lo.y + size.y};
    Vec2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + position.x,
                 lo.y + (hi.y - lo.y) * pivot.y + position.y};
    return {pivotAt.x - extent.x * pivot.x, pivotAt.y - extent.y * pivot.y, extent.x, extent.y};
}

Rect UiRect::canvasRect(Vec2 screen, const Canvas** canvasOut) const {
    // Up the hierarchy to the canvas, then down again laying out each level.
    const Transform* parent = transform().parent();
    Rect parentRect;
    const Canvas* canvas = object().getComponent<Canvas>();
    if (canvas) {
        Vec2 s = canvas->size(canvas->layoutArea(screen));
        parentRect = {0, 0, s.x, s.y};
    } else if (!parent) {
        if (canvasOut) *canvasOut = nullptr;
        return {};
    } else if (const UiRect* up = parent->object().getComponent<UiRect>()) {
        // The recursive call also sets canvas, leaving it null when there is none above.
        parentRect = up->canvasRect(screen, &canvas);
    } else if ((canvas = parent->object().getComponentInParent<Canvas>())) {
        // A parent without a UiRect gives no rectangle, so the whole canvas stands in, even if
        // UiRects lie further up.
        Vec2 s = canvas->size(canvas->layoutArea(screen));
        parentRect = {0, 0, s.x, s.y};
    }
    if (canvasOut) *canvasOut = canvas;
    if (!canvas) return {};
    // The canvas's own object fills the canvas.
    if (object().getComponent<Canvas>()) return parentRect;
    return layout(parentRect);
}

Rect UiRect::screenRect(Vec2 screen) const {
    const Canvas* canvas = nullptr;
    Rect r = canvasRect(screen, &canvas);
    if (!canvas) return {};
    // Laid out in the area below the top inset, which ends at the screen's bottom.
    float k = canvas->scaleFactor(canvas->layoutArea(screen));
    // The top edge becomes y: at k 2 on a screen 720 high, a rectangle from 10 to 50 starts at
    // pixel 620.
    return {r.x * k, screen.y - r.yMax() * k, r.width * k, r.height * k};
}

} // namespace eng
