#pragma once

#include "gui/recording_renderer.h"
#include "platform/core/engine.h"
#include "platform/gui/gui_system.h"
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

#include <functional>

namespace offroad::testing {

// Calls a test's GUI code in every pass.
class GuiProbe : public eng::Component {
public:
    std::function<void(eng::Gui&)> draw;
    void onGui() override {
        if (draw) draw(*eng::Gui::of(engine()));
    }
};

// The virtual 480x320 canvas stretched over the screen, as the game's menus set it.
inline eng::Mat4 canvasMatrix(float screenW, float screenH) {
    return eng::Mat4::trs({0, 0, 0}, eng::Quat::identity(), {screenW / 480.f, screenH / 320.f, 1});
}

// An engine with only input and the GUI, drawing into a recording renderer.
class GuiFixture : public ::testing::Test {
protected:
    GuiFixture() {
        input = &eng::installInput(engine)->state();
        gui = eng::installGui(engine);
        gui->setRenderer(&renderer);
        setScreen(960, 640);
        probe = engine.createObject("probe")->addComponent<GuiProbe>();
    }
    void setScreen(float w, float h) {
        screen = {w, h};
        gui->setScreenSize(int(w), int(h));
    }
    // Draws through the canvas matrix of the current screen.
    void onGui(std::function<void(eng::Gui&)> draw) {
        probe->draw = [this, draw](eng::Gui& g) {
            g.setMatrix(canvasMatrix(screen.x, screen.y));
            draw(g);
        };
    }
    void frame() {
        renderer.clear();
        engine.frame(1.0f / 60.0f);
    }
    // Press and release at a screen pixel within one frame.
    void clickInOneFrame(eng::Vec2 p) {
        input->setMousePosition(p);
        input->setMouseButton(0, true);
        input->setMouseButton(0, false);
        frame();
    }
    // The automation script's way: press in one frame, release in the next.
    void clickOverTwoFrames(eng::Vec2 p) {
        input->setMousePosition(p);
        input->setMouseButton(0, true);
        frame();
        input->setMouseButton(0, false);
        frame();
    }

    eng::Engine engine;
    eng::InputState* input = nullptr;
    eng::GuiSystem* gui = nullptr;
    RecordingRenderer renderer;
    GuiProbe* probe = nullptr;
    eng::Vec2 screen;
};

} // namespace offroad::testing
