/*
 * Builds the default skin without image files: the panel textures are computed pixel by pixel from
 * a distance formula, wrapped into styles with matching borders, and then varied by state. Styles
 * hold their textures through shared_ptr, so a copied style shares them.
 */
#include "platform/gui/gui_skin.h"

#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// A square texture of a rounded rectangle with a one-pixel lighter rim; `size`
// and `radius` in pixels. Edges are anti-aliased by coverage.
std::shared_ptr<Texture> roundedPanel(int size, float radius, Color fill, Color rim) {
    auto t = std::make_shared<Texture>(size, size);
    t->filter = Texture::Filter::Bilinear;
    t->wrap = Texture::Wrap::Clamp;
    t->mipmaps = false;
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Signed distance to the rounded rectangle's outline (negative inside).
            float px = std::fabs(x + 0.5f - half) - (half - radius);
            float py = std::fabs(y + 0.5f - half) - (half - radius);
            float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
            float d = outside + std::min(std::max(px, py), 0.0f) - radius;
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            // With size 32 and radius 8, the outermost pixels halfway down the left edge have d =
            // -0.5, -1.5 and -2.5. The first two get rim weight 1 and the third 0, so the fill
            // starts there. At the very corner d is about 2.6 and coverage 0.
            float rimWeight = std::clamp(1.5f - std::fabs(d + 1.0f), 0.0f, 1.0f);
            Color c = lerp(fill, rim, rimWeight);
            c.a *= coverage;
            t->setPixel(x, y, c);
        }
    return t;
}

GuiStyle panelStyle(std::shared_ptr<Texture> normal, TextAnchor align) {
    GuiStyle s;
    s.normal.background = std::move(normal);
    s.normal.textColor = Color::white();
    s.alignment = align;
    // Must be at least the corner radius (8 or 9 here), or the corners would stretch; a 32-pixel
    // texture keeps a 12-pixel middle that does.
    s.border = {10, 10, 10, 10};
    s.padding = {6, 6, 4, 4};
    return s;
}

} // namespace

GuiSkin GuiSkin::makeDefault() {
    GuiSkin skin;
    skin.box =
        panelStyle(roundedPanel(32, 9, {0.06f, 0.07f, 0.09f, 0.72f}, {0.35f, 0.37f, 0.42f, 0.8f}),
                   TextAnchor::UpperCenter);

    skin.button =
        panelStyle(roundedPanel(32, 8, {0.20f, 0.22f, 0.26f, 0.92f}, {0.55f, 0.58f, 0.64f, 1.0f}),
                   TextAnchor::MiddleCenter);
    skin.button.hover.background =
        roundedPanel(32, 8, {0.28f, 0.31f, 0.36f, 0.95f}, {0.75f, 0.78f, 0.84f, 1.0f});
    skin.button.active.background =
        roundedPanel(32, 8, {0.12f, 0.13f, 0.16f, 0.95f}, {0.95f, 0.75f, 0.25f, 1.0f});
    skin.button.active.textColor = Color{1.0f, 0.85f, 0.4f, 1.0f};

    // Copied once the button is complete, so hover and pressed looks carry over.
    skin.toggle = skin.button;
    skin.toggle.onNormal.background =
        roundedPanel(32, 8, {0.15f, 0.38f, 0.70f, 0.95f}, {0.55f, 0.75f, 1.0f, 1.0f});
    skin.toggle.onNormal.textColor = Color::white();

    skin.label.normal.textColor = Color::white();
    skin.label.textShadow = Color{0.0f, 0.0f, 0.0f, 0.8f};
    skin.label.wordWrap = true;
    return skin;
}

} // namespace eng
