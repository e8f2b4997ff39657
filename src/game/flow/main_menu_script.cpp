#include "game/flow/main_menu_script.h"

#include "platform/data/fields.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_style_codec.h"
#include "platform/render/screen.h"

namespace offroad {

void mainMenuScript::describe(eng::Fields<mainMenuScript>& f) {
    f.field("careerModeButton", &mainMenuScript::careerModeButton)
        .field("quickRaceButton", &mainMenuScript::quickRaceButton)
        .field("exitButton", &mainMenuScript::exitButton)
        .field("loadingEffect", &mainMenuScript::loadingEffect);
}

void mainMenuScript::AutoResize(float screenWidth, float screenHeight) {
    // Without a screen service (bare test engines) the canvas is drawn 1:1. The
    // canvas lies below the screen's top inset (a banner over the game).
    const eng::Screen* screen = eng::Screen::of(engine());
    const eng::Rect area =
        screen ? screen->layoutArea() : eng::Rect(0, 0, screenWidth, screenHeight);
    eng::Gui::of(engine())->setMatrix(
        eng::Mat4::trs({0, area.y, 0}, eng::Quat::identity(),
                       {area.width / screenWidth, area.height / screenHeight, 1}));
}

void mainMenuScript::onGui() {
    eng::Gui* gui = eng::Gui::of(engine());
    if (!gui) return;
    AutoResize(480, 320);
    if (gui->button(eng::Rect(370, 150, 90, 110), "", quickRaceButton)) {
        if (loadingEffect) loadingEffect->setActive(true);
        engine().loadScene("garage");
    }
    // Career mode has no screen of its own yet: the button is only a picture.
    gui->button(eng::Rect(20, 160, 120, 60), "", careerModeButton);
    if (gui->button(eng::Rect(440, 10, 40, 40), "", exitButton)) {
        engine().store().commit();
        engine().quit();
    }
}

} // namespace offroad
