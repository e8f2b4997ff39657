#pragma once

#include "platform/core/component.h"
#include "platform/math/vec2.h"

namespace eng {

template <class C>
class Fields;

// The root of a piece of scene UI. Its children's UiRects are laid out in canvas
// units, scaled uniformly to the screen: a canvas made for `referenceResolution`
// keeps its proportions on any screen, and anchors take up the difference in shape.
class Canvas : public Component {
public:
    Vec2 referenceResolution{480, 320}; // canvas units the layout was made for
    float match = 0.5f;   // 0: scale with the width, 1: with the height, between: a mix
    int sortingOrder = 0; // higher draws later (on top) and is hit first

    static void describe(Fields<Canvas>& f);

    void onEnable() override;
    void onDisable() override;

    // Screen pixels per canvas unit on a screen of this size.
    float scaleFactor(Vec2 screenPixels) const;
    // The canvas's size in canvas units (the screen divided by the scale factor).
    Vec2 size(Vec2 screenPixels) const;
    // The pixels of a screen of this size that the canvas covers: all of it below the
    // screen's top inset (a banner over the game), as a width and height.
    Vec2 layoutArea(Vec2 screenPixels) const;
};

} // namespace eng
