/*
 * Registers canvases with the SceneUi service while they are enabled, and turns a screen size in
 * pixels into canvas units by dividing it by a scale factor.
 */
#include "platform/gui/canvas.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/gui/scene_ui.h"
#include "platform/render/screen.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Canvas::describe(Fields<Canvas>& f) {
    f.field("referenceResolution", &Canvas::referenceResolution)
        .field("match", &Canvas::match)
        .field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::onEnable() {
    if (SceneUi* ui = engine().service<SceneUi>()) ui->addCanvas(this);
}

void Canvas::onDisable() {
    if (SceneUi* ui = engine().service<SceneUi>()) ui->removeCanvas(this);
}

float Canvas::scaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // A geometric mix, so a screen twice as wide and half as tall scales by 1 at 0.5.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    float m = match < 0 ? 0 : match > 1 ? 1 : match;
    // A 960x320 screen against 480x320 gives lw 1 and lh 0, so at 0.5 the scale is 2^0.5, about
    // 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::layoutArea(Vec2 screen) const {
    const Screen* s = Screen::of(engine());
    // Capped at half the screen, so a tall inset still leaves height; without a Screen service
    // nothing is cut off.
    const float inset = s ? std::min(s->topInset(), screen.y * 0.5f) : 0.0f;
    return {screen.x, screen.y - inset};
}

Vec2 Canvas::size(Vec2 screen) const {
    float k = scaleFactor(screen);
    return k > 0 ? screen / k : screen;
}

} // namespace eng
