/*
 * Runs immediate-mode controls, where the same calls are made for input events and again to draw.
 * beginPass copies the event, resets the per-pass state and takes the painter; endPass drops the
 * event and painter pointers. Buttons, toggles and sliders number themselves in call order, and
 * active_ keeps the number of the pressed one from pass to pass, which ties a release to its
 * press. These controls must therefore be called in the same order in each pass.
 */
#include "platform/gui/gui.h"

#include "platform/core/engine.h"
#include "platform/gui/font.h"

#include <algorithm>
#include <cmath>

namespace eng {

Gui::Gui(Fonts& fonts) : fonts_(fonts), skin_(GuiSkin::makeDefault()) {}

Gui* Gui::of(const Engine& engine) {
    return engine.service<Gui>();
}

// ---------------------------------------------------------------- passes

void Gui::beginPass(const Event& event, GuiPainter* painter) {
    // Controls call use() on this copy, not on the caller's event, and Event::current points at
    // it. passType_ keeps the type as it arrived, for endPass.
    event_ = event;
    passType_ = event.type;
    painter_ = painter;
    Event::current = &event_;
    nextId_ = 0;
    // Must follow the painter_ assignment: setMatrix forwards the transform to painter_, which
    // would otherwise keep the one from earlier drawing.
    setMatrix(Mat4::identity());
    color_ = Color::white();
    enabled_ = true;
    ++passes_;
}

void Gui::endPass() {
    // A release nobody claimed (its control is gone) ends the press all the same.
    if (passType_ == EventType::MouseUp) active_ = 0;
    Event::current = nullptr;
    painter_ = nullptr;
}

void Gui::setMatrix(const Mat4& m) {
    matrix_ = m;
    inverse_ = m.inverse();
    if (painter_) painter_->setTransform(m);
}

Vec2 Gui::screenToGui(Vec2 p) const {
    Vec3 g = inverse_.multiplyPoint3x4({p.x, p.y, 0});
    return {g.x, g.y};
}

bool Gui::hit(const Rect& rect) const {
    return rect.contains(screenToGui(event_.mousePosition));
}

// ---------------------------------------------------------------- drawing

TextFormat Gui::format(const GuiStyle& style, Color color) {
    TextFormat f;
    f.face = style.fontStyle == FontStyle::Bold ? fonts_.bold() : fonts_.regular();
    f.fontSize = static_cast<float>(style.fontSize > 0 ? style.fontSize : skin_.fontSize);
    f.alignment = style.alignment;
    f.wordWrap = style.wordWrap;
    f.color = color;
    return f;
}

void Gui::draw(const Rect& rect, std::string_view text, const GuiStyle& style, bool hovered,
               bool pressed, bool on, bool shrinkToFit) {
    Color tint = enabled_ ? color_ : color_ * Color{1, 1, 1, 0.5f};
    if (const Texture* bg = style.backgroundFor(hovered, pressed, on))
        painter_->drawImage(rect, bg, style.border, tint);
    if (text.empty()) return;
    const RectOffset& p = style.padding;
    Rect content(rect.x + p.left, rect.y + p.top, rect.width - p.left - p.right,
                 rect.height - p.top - p.bottom);
    TextFormat f = format(style, style.textColorFor(hovered, pressed, on) * tint);
    if (shrinkToFit && !f.wordWrap) f.fontSize = fittingFontSize(content.width, text, f);
    if (style.textShadow) {
        TextFormat shadow = f;
        shadow.color = *style.textShadow * tint;
        // A size of 18 shifts the shadow by 1.5 units, and sizes below 12 still shift it by 1. The
        // shadow goes first so that the text covers it.
        const float d = std::max(1.0f, shadow.fontSize / 12.0f);
        painter_->drawText(Rect(content.x + d, content.y + d, content.width, content.height), text,
                           shadow);
    }
    painter_->drawText(content, text, f);
}

// A one-line caption wider than its button is drawn smaller until it fits (down to
// kMinFitScale of its size), rather than running over the button's edges.
float Gui::fittingFontSize(float width, std::string_view text, const TextFormat& f) {
    constexpr float kMinFitScale = 0.6f;
    TextFormat trial = f;
    // Width need not scale exactly with size, so a new guess is measured again, within four
    // rounds. For width 78 and text measuring 100 at size 14, the next try is 14 * 0.78 * 0.98,
    // about 10.7; text measuring 200 stops at the floor of 8.4 and may still overrun.
    for (int i = 0; i < 4; ++i) {
        // In the GUI's units, as the rectangles are: the painter has the GUI's matrix.
        const float w = painter_->measureText(text, trial, 0).x;
        if (w <= width || w <= 0) break;
        trial.fontSize = std::max(trial.fontSize * width / w * 0.98f, f.fontSize * kMinFitScale);
        if (trial.fontSize <= f.fontSize * kMinFitScale) break;
    }
    return trial.fontSize;
}

void Gui::label(const Rect& rect, std::string_view text) {
    label(rect, text, skin_.label);
}

// Takes no control id, so a label may come and go between passes without shifting the ids of
// buttons and sliders; the same holds for box and drawTexture.
void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    if (repainting()) draw(rect, text, style, false, false, false);
}

void Gui::box(const Rect& rect, std::string_view text) {
    box(rect, text, skin_.box);
}

void Gui::box(const Rect& rect, std::string_view text, const GuiStyle& style) {
    if (repainting()) draw(rect, text, style, false, false, false);
}

void Gui::drawTexture(const Rect& rect, const Texture* texture) {
    if (repainting() && texture) painter_->drawImage(rect, texture, {}, color_);
}

bool Gui::button(const Rect& rect, std::string_view text) {
    return button(rect, text, skin_.button);
}

bool Gui::button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    return clickable(rect, false, text, style, false);
}

bool Gui::toggle(const Rect& rect, bool value, std::string_view text) {
    return toggle(rect, value, text, skin_.toggle);
}

bool Gui::toggle(const Rect& rect, bool value, std::string_view text, const GuiStyle& style) {
    return clickable(rect, value, text, style, true) ? !value : value;
}

// A button or toggle: a press inside captures the pointer; the release reports a
// click when it is inside too. Only the release's pass returns true, so however
// many passes a frame has, one click is one true.
bool Gui::clickable(const Rect& rect, bool value, std::string_view text, const GuiStyle& style,
                    bool isToggle) {
    // Taken before the switch so that the count advances whatever the event or enabled state. If a
    // control ahead of this one were skipped between press and release, the id would no longer
    // match active_.
    const int id = ++nextId_;
    switch (event_.type) {
    case EventType::MouseDown:
        if (enabled_ && event_.button == 0 && hit(rect)) {
            active_ = id;
            event_.use();
        }
        return false;
    case EventType::MouseUp:
        if (active_ != id) return false;
        active_ = 0;
        event_.use();
        return enabled_ && hit(rect);
    case EventType::MouseDrag:
    case EventType::MouseMove:
        if (active_ == id) event_.use();
        return false;
    case EventType::Repaint:
        if (painter_) {
            bool inside = enabled_ && hit(rect);
            // Dragging off a held button takes away its pressed look and coming back restores it.
            // Meanwhile other buttons do not light up, as active_ holds a different id.
            bool pressed = active_ == id && inside;
            bool hovered = inside && (active_ == 0 || active_ == id);
            draw(rect, text, style, hovered, pressed, isToggle && value, true);
        }
        return false;
    default:
        return false;
    }
}

float Gui::horizontalSlider(const Rect& rect, float value, float leftValue, float rightValue) {
    return horizontalSlider(rect, value, leftValue, rightValue, skin_.box, skin_.button);
}

float Gui::horizontalSlider(const Rect& rect, float value, float leftValue, float rightValue,
                            const GuiStyle& slider, const GuiStyle& thumb) {
    const int id = ++nextId_;
    const float thumbWidth = std::min(rect.height, rect.width);
    // A track at x 10, 200 wide and 20 high, has a thumb of 20 and a travel of 180. A pointer at x
    // 110 gives 90 / 180, so a range of 0 to 10 yields 5. Without travel the result is leftValue.
    const float travel = rect.width - thumbWidth;
    // The value under the pointer: the thumb's centre follows it.
    auto valueAtPointer = [&] {
        float x = screenToGui(event_.mousePosition).x - rect.x - thumbWidth * 0.5f;
        float t = travel > 0 ? std::clamp(x / travel, 0.0f, 1.0f) : 0.0f;
        return leftValue + (rightValue - leftValue) * t;
    };
    switch (event_.type) {
    case EventType::MouseDown:
        if (!enabled_ || event_.button != 0 || !hit(rect)) return value;
        active_ = id;
        event_.use();
        return valueAtPointer();
    // No hit test here: a held thumb keeps following when the pointer leaves the track, and the
    // clamp stops it at the ends.
    case EventType::MouseDrag:
        if (active_ != id) return value;
        event_.use();
        return valueAtPointer();
    case EventType::MouseUp:
        if (active_ == id) {
            active_ = 0;
            event_.use();
        }
        return value;
    case EventType::MouseMove:
        if (active_ == id) event_.use();
        return value;
    case EventType::Repaint:
        if (painter_) {
            const bool inside = enabled_ && hit(rect);
            draw(rect, "", slider, inside && active_ == 0, false, false);
            float span = rightValue - leftValue;
            // Also works for a range that runs downwards: from 10 to 0, value 7 gives -3 / -10 =
            // 0.3. clamp lets NaN through, so the next check puts such a thumb at the left end.
            float t = span != 0 ? std::clamp((value - leftValue) / span, 0.0f, 1.0f) : 0.0f;
            if (!std::isfinite(t)) t = 0;
            Rect knob(rect.x + travel * t, rect.y, thumbWidth, rect.height);
            draw(knob, "", thumb, inside && (active_ == 0 || active_ == id), active_ == id, false);
        }
        return value;
    default:
        return value;
    }
}

// ---------------------------------------------------------------- measuring

Vec2 Gui::calcSize(std::string_view text, const GuiStyle& style) {
    // A painter without begin() measures but does not draw, so this works when painter_ is null.
    // It needs the current matrix because text is laid out at its on-screen pixel size.
    GuiPainter measure;
    measure.setTransform(matrix_);
    Vec2 s = measure.measureText(text, format(style, Color::white()), 0);
    return {s.x + style.padding.left + style.padding.right,
            s.y + style.padding.top + style.padding.bottom};
}

float Gui::calcHeight(std::string_view text, const GuiStyle& style, float width) {
    GuiPainter measure;
    measure.setTransform(matrix_);
    float inner = width - style.padding.left - style.padding.right;
    TextFormat f = format(style, Color::white());
    // For width 200 and padding of 6 on both sides, lines wrap at 188. If padding uses up the
    // width, the text is measured unwrapped.
    Vec2 s = measure.measureText(text, f, style.wordWrap ? inner : 0);
    return s.y + style.padding.top + style.padding.bottom;
}

} // namespace eng
