/*
 * Draws a picture and its caption in canvas units, letting the GUI matrix fit them to the screen,
 * so the rects never deal with pixels.
 */
#include "game/flow/canvas_picture.h"

#include "game/flow/stored_settings.h"
#include "platform/data/fields.h"
#include "platform/gui/gui.h"
#include "platform/render/screen.h"

namespace offroad {

void CanvasPicture::describe(eng::Fields<CanvasPicture>& f) {
    f.field("picture", &CanvasPicture::picture)
        .field("rect", &CanvasPicture::rect)
        .field("caption", &CanvasPicture::caption)
        .field("captionRect", &CanvasPicture::captionRect)
        .field("captionStyle", &CanvasPicture::captionStyle)
        .field("captionShadow", &CanvasPicture::captionShadow);
}

void CanvasPicture::onEnable() {
    // Read once per enabling: a language changed while the picture shows appears only after it is
    // enabled again.
    language_ = storedLanguage(engine());
}

void CanvasPicture::onGui() {
    eng::Gui* gui = eng::Gui::of(engine());
    if (!gui) return;
    // The garage's canvas: below the screen's top inset, stretched over the rest.
    const eng::Screen* screen = eng::Screen::of(engine());
    const eng::Rect area = screen ? screen->layoutArea() : eng::Rect(0, 0, 480, 320);
    // An area of 960 x 640 scales both directions by 2, and area.y moves the canvas below the
    // inset.
    gui->setMatrix(eng::Mat4::trs({0, area.y, 0}, eng::Quat::identity(),
                                  {area.width / 480.0f, area.height / 320.0f, 1}));
    if (picture) gui->drawTexture(rect, picture.get());
    const std::string& text = textIn(caption, language_);
    if (text.empty()) return;
    if (captionShadow.a > 0) {
        // The shadow uses a copy, leaving the caption's own colour alone, and is drawn first so
        // that the caption covers it.
        eng::GuiStyle shadow = captionStyle;
        shadow.normal.textColor = captionShadow;
        eng::Rect r = captionRect;
        gui->label(eng::Rect(r.x + 1.5f, r.y + 1.5f, r.width, r.height), text, shadow);
    }
    gui->label(captionRect, text, captionStyle);
}

} // namespace offroad
