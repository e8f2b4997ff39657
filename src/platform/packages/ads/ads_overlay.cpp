/*
 * Draws the banner or the full-screen advert from the network's state and passes releases on the
 * skip button back to it. onGui handles input first and draws afterwards, so an advert skipped in
 * this call is no longer painted. Drawing has to sit inside painter.begin and gui.beginPass, which
 * are closed in reverse order. Styles are built at the first draw and kept.
 */
#include "platform/packages/ads/ads_overlay.h"

#include "platform/core/engine.h"
#include "platform/gui/gui_system.h"
#include "platform/input/input.h"
#include "platform/packages/ads/advertisement.h"
#include "platform/render/immediate.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

#include <cmath>
#include <string>

namespace eng::ads {

namespace {

GuiStyle plain(Color background, Color text, int size, TextAnchor align) {
    GuiStyle s;
    // Text-only styles pass alpha 0 and keep the default background, so no texture is made for
    // them.
    if (background.a > 0) s.normal.background = Texture::solid(background);
    s.normal.textColor = text;
    s.fontSize = size;
    s.alignment = align;
    s.fontStyle = FontStyle::Bold;
    return s;
}

// Screen-pixel layout of the overlay for a screen of w × h at `dpi`.
struct Layout {
    Rect banner, advert, title, countdown, skip;
    Layout(float w, float h, float dpi) {
        banner = bannerRect(w, dpi);
        advert = {0, 0, w, h};
        title = {0, h * 0.3f, w, h * 0.2f};
        countdown = {0, h * 0.5f, w, h * 0.1f};
        // Fixed pixels, ending 20 short of the right and bottom edges: w - 200 + 180 = w - 20.
        skip = {w - 200, h - 80, 180, 60};
    }
};

} // namespace

void AdsOverlay::onGui(Engine& engine) {
    if (!network_.bannerVisible() && !network_.advertShowing()) return;
    auto* guiSystem = engine.service<GuiSystem>();
    if (!guiSystem) return;
    const Vec2 screen = guiSystem->screenSize(engine);
    const Screen* display = Screen::of(engine);
    Layout at(screen.x, screen.y, display ? display->dpi() : 96.0f);

    // The skip button answers a release inside it, the way buttons do.
    if (Input* input = Input::of(engine); input && network_.canSkip()) {
        for (const InputEvent& e : input->windowEvents())
            if (e.type == InputEvent::Type::PointerUp && at.skip.contains(e.position)) {
                network_.skip();
                // One release is enough, as skip() has already ended the advert.
                break;
            }
    }

    ImmediateRenderer* renderer = ImmediateRenderer::of(engine);
    if (!renderer) return;
    Gui& gui = guiSystem->gui();
    GuiPainter& painter = guiSystem->painter();
    painter.begin(renderer, screen);
    Event repaint;
    gui.beginPass(repaint, &painter);
    gui.setMatrix(Mat4::identity());
    // A fortieth of the screen height but at least 12: 1080 gives 27, 400 gives 12.
    const int px = std::max(12, static_cast<int>(screen.y / 40));
    if (!styled_) {
        styled_ = true;
        bannerBox_ =
            plain({0.08f, 0.10f, 0.16f, 0.92f}, Color::white(), px, TextAnchor::MiddleCenter);
        bannerText_ = plain({0, 0, 0, 0}, {1, 0.85f, 0.3f, 1}, px, TextAnchor::MiddleCenter);
        advertBox_ =
            plain({0.05f, 0.07f, 0.12f, 0.97f}, Color::white(), px, TextAnchor::MiddleCenter);
        title_ = plain({0, 0, 0, 0}, {1, 0.75f, 0.2f, 1}, px, TextAnchor::MiddleCenter);
        countdown_ = plain({0, 0, 0, 0}, {0.8f, 0.85f, 0.9f, 1}, px, TextAnchor::MiddleCenter);
        skip_ = plain({0.85f, 0.45f, 0.1f, 1}, Color::white(), px, TextAnchor::MiddleCenter);
    }
    // The styles outlive a change of screen size, so text sizes are set again on each draw. The
    // two box styles are left out because they are drawn with empty text.
    countdown_.fontSize = px;
    bannerText_.fontSize = std::max(10, static_cast<int>(at.banner.height * 0.34f));
    title_.fontSize = px * 3;
    skip_.fontSize = px * 3 / 2;
    if (network_.bannerVisible() && !network_.advertShowing()) {
        gui.box(at.banner, "", bannerBox_);
        gui.label(at.banner, "TEST BANNER  ·  " + network_.gameId(), bannerText_);
    }
    if (network_.advertShowing()) {
        gui.box(at.advert, "", advertBox_);
        gui.label(at.title, "test advert", title_);
        // Rounded up, so with 0.2 s of 5 gone it still reads 5.
        int left =
            static_cast<int>(std::ceil(network_.settings.advertLength - network_.advertElapsed()));
        gui.label(at.countdown,
                  network_.advertPlacement() + "  ·  " + std::to_string(std::max(0, left)) + " s",
                  countdown_);
        // The same condition as the release test above, so the button shows only when it can
        // respond.
        if (network_.canSkip()) gui.box(at.skip, "Skip  ›", skip_);
    }
    gui.endPass();
    painter.end();
}

} // namespace eng::ads
