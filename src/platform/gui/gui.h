#pragma once

#include "platform/gui/event.h"
#include "platform/gui/gui_painter.h"
#include "platform/gui/gui_skin.h"
#include "platform/gui/gui_style.h"
#include "platform/math/mat4.h"
#include "platform/math/rect.h"

#include <string_view>

namespace eng {

class Engine;
class Fonts;
class Texture;

// The immediate-mode GUI that components call from onGui(). Each frame has one
// pass per input event and then one pass that draws (Event::current says which);
// controls are called the same way in every pass, react to the event of their
// pass and draw only in the drawing pass.
//
//     Gui& gui = *Gui::of(engine());
//     gui.setMatrix(Mat4::trs({0, 0, 0}, Quat::identity(), {w / 480.f, h / 320.f, 1}));
//     if (gui.button(Rect(370, 150, 90, 110), "Go", style)) start();
//
// Rectangles are in GUI units (origin top left, y down) that the GUI matrix maps
// to screen pixels; the matrix, colour and enabled flag start fresh every pass.
class Gui {
public:
    explicit Gui(Fonts& fonts);
    static Gui* of(const Engine& engine);

    // ---- controls
    void label(const Rect& rect, std::string_view text);
    void label(const Rect& rect, std::string_view text, const GuiStyle& style);
    void box(const Rect& rect, std::string_view text);
    void box(const Rect& rect, std::string_view text, const GuiStyle& style);
    // True once per click: in the pass of the release inside, after a press inside.
    bool button(const Rect& rect, std::string_view text);
    bool button(const Rect& rect, std::string_view text, const GuiStyle& style);
    // The new state: flipped by a click, otherwise `value`.
    bool toggle(const Rect& rect, bool value, std::string_view text);
    bool toggle(const Rect& rect, bool value, std::string_view text, const GuiStyle& style);
    // A horizontal slider from `leftValue` to `rightValue`: a press on the track
    // jumps the thumb there and dragging moves it. The new value; otherwise `value`.
    // `slider` draws the track, `thumb` the square thumb (as tall as the track).
    float horizontalSlider(const Rect& rect, float value, float leftValue, float rightValue);
    float horizontalSlider(const Rect& rect, float value, float leftValue, float rightValue,
                           const GuiStyle& slider, const GuiStyle& thumb);
    // A texture stretched over the rectangle, tinted by the GUI colour.
    void drawTexture(const Rect& rect, const Texture* texture);

    // ---- measuring (GUI units)
    Vec2 calcSize(std::string_view text, const GuiStyle& style);
    float calcHeight(std::string_view text, const GuiStyle& style, float width);

    // ---- state of the pass
    void setMatrix(const Mat4& m);
    const Mat4& matrix() const { return matrix_; }
    void setColor(Color c) { color_ = c; } // tints everything drawn after
    Color color() const { return color_; }
    void setEnabled(bool e) { enabled_ = e; } // disabled controls draw faded and ignore input
    bool enabled() const { return enabled_; }
    GuiSkin& skin() { return skin_; }
    const Event& event() const { return event_; }
    // The control holding the pointer since its press (0: none).
    int activeControl() const { return active_; }
    // Forgets the press in progress (its release will not come).
    void cancelPress() { active_ = 0; }
    // A point in screen pixels in GUI units under the current matrix.
    Vec2 screenToGui(Vec2 screenPixels) const;

    // ---- the passes (GuiSystem)
    // Starts a pass for `event`; `painter` draws when the event is Repaint.
    void beginPass(const Event& event, GuiPainter* painter);
    void endPass();
    int passesThisFrame() const { return passes_; }
    void resetFrameCount() { passes_ = 0; }

private:
    bool clickable(const Rect& rect, bool value, std::string_view text, const GuiStyle& style,
                   bool isToggle);
    bool hit(const Rect& rect) const;
    void draw(const Rect& rect, std::string_view text, const GuiStyle& style, bool hovered,
              bool pressed, bool on, bool shrinkToFit = false);
    float fittingFontSize(float width, std::string_view text, const TextFormat& f);
    TextFormat format(const GuiStyle& style, Color color);
    bool repainting() const { return event_.type == EventType::Repaint && painter_; }

    Fonts& fonts_;
    GuiSkin skin_;
    Event event_;
    EventType passType_ = EventType::Repaint; // the event's type before a control used it
    GuiPainter* painter_ = nullptr;
    Mat4 matrix_;
    Mat4 inverse_;
    Color color_ = Color::white();
    bool enabled_ = true;
    int nextId_ = 0; // control ids count up through a pass
    int active_ = 0; // the control pressed and not yet released
    int passes_ = 0;
};

} // namespace eng
