#pragma once

#include "platform/math/color.h"

#include <memory>
#include <optional>
#include <string>

namespace eng {

class Texture;

// Where text sits in its rectangle: vertical (Upper, Middle, Lower) then horizontal.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// 0 left/upper, 1 centre/middle, 2 right/lower.
inline int horizontalOf(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
inline int verticalOf(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

enum class FontStyle { Normal, Bold };

// Insets of a rectangle, in GUI units (padding) or texture pixels (border).
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

// How a control looks in one state. A state other than normal that leaves a
// value unset shows the one it falls back to (see GuiStyle).
struct GuiStyleState {
    std::shared_ptr<Texture> background; // null: no background of its own
    std::optional<Color> textColor;      // unset: the fallback's (normal: white)
};

// The look of a control. Styles are read at every GUI pass, so a change made at
// run time (a swapped background, a new text colour) shows at the next one.
struct GuiStyle {
    GuiStyleState normal;
    GuiStyleState hover;    // pointer over it; falls back to normal
    GuiStyleState active;   // pressed; falls back to hover, then normal
    GuiStyleState onNormal; // a toggle that is on; falls back to active, hover, normal
    int fontSize = 0;       // GUI units; 0: the skin's default
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    RectOffset padding; // space between the rectangle and its text, GUI units
    RectOffset border;  // 9-slice: texture pixels at each edge that do not stretch
    bool wordWrap = false;
    // Drawn under the text, a twelfth of the font size down and right, so that text
    // without a background stays readable on light scenery; unset: none.
    std::optional<Color> textShadow;

    // The state to draw, with the fallbacks above applied.
    const Texture* backgroundFor(bool hovered, bool pressed, bool on) const;
    Color textColorFor(bool hovered, bool pressed, bool on) const;
};

} // namespace eng
