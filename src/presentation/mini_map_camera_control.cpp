#include "presentation/mini_map_camera_control.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

#include <algorithm>

namespace offroad {

void miniMapCameraControl::describe(eng::Fields<miniMapCameraControl>& f) {
    f.field("screenWidth", &miniMapCameraControl::screenWidth)
        .field("screenHeight", &miniMapCameraControl::screenHeight);
    f.operation("OnMapClick", &miniMapCameraControl::OnMapClick);
}

void miniMapCameraControl::onStart() {
    const eng::Screen* screen = eng::Screen::of(engine());
    screenWidth = screen ? float(screen->width()) : 0.0f;
    screenHeight = screen ? float(screen->height()) : 0.0f;
    eng::Camera* camera = object().getComponent<eng::Camera>();
    if (!camera) return;
    // A square as tall as the screen below its top inset (the advert banner) less 10
    // pixels top and bottom (origin bottom left), its left edge half that height left
    // of the middle.
    const float below = std::max(screenHeight - (screen ? screen->topInset() : 0.0f), 20.0f);
    camera->setPixelRect({screenWidth * 0.5f - below * 0.5f, 10, below - 20, below - 20});
}

void miniMapCameraControl::onFrame() {
    miniMapDisplay();
}

void miniMapCameraControl::OnMapClick() {
    eng::Camera* camera = object().getComponent<eng::Camera>();
    if (!camera) return;
    isMapDisplay = !isMapDisplay;
    camera->setEnabled(isMapDisplay);
    engine().time().timeScale = isMapDisplay ? 0.0f : 1.0f;
}

void miniMapCameraControl::miniMapDisplay() {
    const eng::Input* input = engine().service<eng::Input>();
    if (input && input->keyDown(eng::Key::M)) OnMapClick();
}

} // namespace offroad
