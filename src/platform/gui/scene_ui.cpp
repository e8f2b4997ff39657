/*
 * Walks the objects of the live canvases in drawing order, and uses that same walk to paint images
 * and texts and to find the button under a pointer, so the last one drawn is the one hit. A press
 * on a button is kept in pressed_ until its release, and until then pointer moves go to that
 * button wherever the pointer is. UiRect supplies the geometry for both jobs, in canvas units for
 * drawing and in pixels for hits.
 */
#include "platform/gui/scene_ui.h"

#include "platform/core/engine.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"
#include "platform/gui/gui_painter.h"
#include "platform/gui/ui_button.h"
#include "platform/gui/ui_image.h"
#include "platform/gui/ui_rect.h"
#include "platform/gui/ui_text.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

template <class F>
void visitTree(Object& o, bool isRoot, F& visit) {
    // An inactive object hides its whole subtree, since the walk stops here.
    if (!o.activeInHierarchy()) return;
    // A canvas inside a canvas is drawn as its own.
    if (!isRoot && o.getComponent<Canvas>()) return;
    visit(o);
    for (Transform* child : o.transform().children())
        visitTree(child->object(), false, visit);
}

// ...unless the object is turned or scaled relative to its canvas: then about its
// pivot, seen straight on (a turn about the vertical axis narrows it, as a card would).
Mat4 turnAndScale(const Object& o, const Canvas& canvas, const UiRect& r, const Rect& down) {
    Quat turn = canvas.transform().rotation().inverse() * o.transform().rotation();
    Vec3 s = o.transform().localScale();
    // w is the cosine of half the turn, and q and -q are the same rotation, hence the fabs. The
    // limit lets turns under about 0.16 degrees count as none.
    if (std::fabs(turn.w) > 0.999999f && s.x == 1 && s.y == 1) return Mat4::identity();
    // UiRect pivots count from the bottom but `down` from the top: with y 100, height 40 and
    // pivot.y 0.25 the pivot lies at 130.
    Vec3 pivot{down.x + down.width * r.pivot.x, down.y + down.height * (1 - r.pivot.y), 0};
    Mat4 flip = Mat4::scale({1, -1, 1}); // the turn is in y-up canvas space
    // Applied from the right: pivot to the origin, y up, scale, turn, y down again, pivot back.
    return Mat4::translation(pivot) * flip * Mat4::rotation(turn) * Mat4::scale({s.x, s.y, 1}) *
           flip * Mat4::translation({-pivot.x, -pivot.y, 0});
}

} // namespace

void SceneUi::addCanvas(Canvas* canvas) {
    // Keeps a canvas listed once; adding it again moves it behind its equals in sortingOrder, so
    // it is drawn over them.
    removeCanvas(canvas);
    canvases_.emplace_back(canvas);
}

void SceneUi::removeCanvas(Canvas* canvas) {
    // Entries whose canvas is gone are swept out as well.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& c) { return !c || c.get() == canvas; }),
                    canvases_.end());
}

template <class F>
void SceneUi::forEachObject(F&& visit) {
    std::vector<Canvas*> order;
    for (auto& c : canvases_)
        if (c && c->isActiveAndEnabled()) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : order)
        visitTree(c->object(), true, visit);
}

UiButton* SceneUi::buttonAt(Vec2 p, Vec2 screen) {
    UiButton* top = nullptr;
    // The last one drawn is on top.
    forEachObject([&](Object& o) {
        UiButton* b = o.getComponent<UiButton>();
        // A button that is off is passed over, so one beneath it can still be hit.
        if (!b || !b->isActiveAndEnabled() || !b->interactable) return;
        const UiRect* r = o.getComponent<UiRect>();
        if (r && r->screenRect(screen).contains(p)) top = b;
    });
    return top;
}

bool SceneUi::handle(const InputEvent& e, Vec2 screen) {
    using T = InputEvent::Type;
    if (e.type == T::PointerDown && e.button == 0) {
        if (UiButton* b = buttonAt(e.position, screen)) {
            // A new press can come while an older one is still held; the older button is let go
            // without a click.
            if (UiButton* old = pressed_.get()) old->setPressed(false);
            pressed_.reset(b);
            b->setPressed(true);
            return true;
        }
        return false;
    }
    UiButton* b = pressed_.get();
    // Either nothing was pressed or the button has since gone; both leave the event to others.
    if (!b) {
        pressed_.reset();
        return false;
    }
    if (e.type == T::PointerMove) {
        const UiRect* r = b->object().getComponent<UiRect>();
        // Sliding off lifts the pressed look and sliding back restores it; the press itself goes
        // on.
        b->setPressed(r && r->screenRect(screen).contains(e.position));
        return true;
    }
    if (e.type == T::PointerUp && e.button == 0) {
        // Cleared before click(), because the operation it runs may come back into this class or
        // destroy the button; b is not touched after the click.
        pressed_.reset();
        b->setPressed(false);
        const UiRect* r = b->object().getComponent<UiRect>();
        bool inside = r && r->screenRect(screen).contains(e.position);
        // Checked again, as the button may have been switched off since the press.
        if (inside && b->isActiveAndEnabled() && b->interactable) b->click();
        return true;
    }
    return false;
}

void SceneUi::reset() {
    if (UiButton* b = pressed_.get()) b->setPressed(false);
    pressed_.reset();
}

void SceneUi::draw(GuiPainter& painter, Fonts& fonts, Vec2 screen) {
    if (!painter.drawing()) return;
    painter.setTransform(Mat4::identity());
    forEachObject([&](Object& o) {
        const UiRect* r = o.getComponent<UiRect>();
        if (!r) return;
        UiImage* image = o.getComponent<UiImage>();
        UiText* text = o.getComponent<UiText>();
        // Objects with nothing to show skip the layout, which climbs the hierarchy.
        if (!(image && image->enabled()) && !(text && text->enabled())) return;
        const Canvas* canvas = nullptr;
        Rect cr = r->canvasRect(screen, &canvas);
        if (!canvas) return;
        float k = canvas->scaleFactor(canvas->layoutArea(screen));
        // Canvas units, y down from the top, so the painter's transform is a scale...
        Rect down(cr.x, screen.y / k - cr.yMax(), cr.width, cr.height);
        // The turn works in canvas units, so it comes first and the scale to pixels last.
        painter.setTransform(Mat4::scale({k, k, 1}) * turnAndScale(o, *canvas, *r, down));
        if (image && image->enabled()) {
            Color c = image->color;
            if (UiButton* b = o.getComponent<UiButton>(); b && b->pressed()) c = c * b->pressedTint;
            painter.drawImage(down, image->texture(), image->border, c);
        }
        // Text comes after the image, so a label lies on its own picture.
        if (text && text->enabled() && !text->text.empty()) {
            TextFormat f;
            f.face = text->fontStyle == FontStyle::Bold ? fonts.bold() : fonts.regular();
            f.fontSize = static_cast<float>(text->fontSize);
            f.alignment = text->alignment;
            f.wordWrap = text->wordWrap;
            f.color = text->color;
            painter.drawText(down, text->text, f);
        }
    });
    // Leaves no canvas scale or turn behind for whatever is drawn next.
    painter.setTransform(Mat4::identity());
}

bool pressUiButton(Engine&, Object& object) {
    UiButton* b = object.getComponent<UiButton>();
    // The same conditions as for a pointer click, but nothing checks whether another button covers
    // this one.
    if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
    b->click();
    return true;
}

} // namespace eng
