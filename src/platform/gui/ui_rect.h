#pragma once

#include "platform/core/component.h"
#include "platform/math/rect.h"
#include "platform/math/vec2.h"

namespace eng {

template <class C>
class Fields;
class Canvas;

// An anchored rectangle of scene UI, in canvas units with y up (0,0 bottom left).
// The anchors (fractions of the parent rectangle) pin its corners; where they
// coincide, `size` gives its extent; otherwise it is the anchors' span plus `size`.
// `position` moves the pivot away from the anchors' reference point.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}; // 0..1 of the parent, from its bottom left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f}; // 0..1 of this rectangle: the point `position` places
    Vec2 position;          // canvas units from the anchors' reference point
    Vec2 size{100, 100};    // canvas units (added to the anchors' span)

    static void describe(Fields<UiRect>& f);

    // The rectangle inside a parent rectangle (both canvas units, y up).
    Rect layout(const Rect& parent) const;
    // Where it is on a screen of this size: pixels, origin top left. Empty when the
    // object is under no Canvas.
    Rect screenRect(Vec2 screenPixels) const;
    // The same in canvas units (y up) and the canvas it belongs to.
    Rect canvasRect(Vec2 screenPixels, const Canvas** canvasOut = nullptr) const;
};

} // namespace eng
