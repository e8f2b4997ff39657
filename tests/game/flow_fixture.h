#pragma once

#include "game/flow/change_car_script.h"
#include "game/table_store.h"
#include "gui/recording_renderer.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "support/scene_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace offroad::testing {

// The menu and garage scenes from assets/, with a store the test can read whole,
// clicks on the 480 x 320 canvas, and a renderer that records what the GUI drew.
class FlowFixture : public SceneFixture {
protected:
    FlowFixture() {
        auto s = std::make_unique<TableStore>();
        store = s.get();
        engine().setStore(std::move(s));
        engine().setService<eng::ImmediateRenderer>(&drawn);
    }

    // Presses and releases at canvas point (x, y), a frame each, as a player's tap.
    void click(float x, float y) {
        eng::Input* input = eng::Input::of(engine());
        input->setMousePosition(toPixels(x, y));
        input->setMouseButton(0, true);
        step();
        input->setMouseButton(0, false);
        step();
    }
    // The centre of a canvas rectangle.
    void click(const eng::Rect& r) { click(r.x + r.width / 2, r.y + r.height / 2); }

    eng::Vec2 toPixels(float x, float y) const {
        const eng::Screen* screen = eng::Screen::of(host_->engine());
        return {x * screen->width() / 480.0f, y * screen->height() / 320.0f};
    }

    // Loads the garage and runs its first frame (start-up and first GUI pass).
    changeCarScript& enterGarage() {
        loadScene("garage");
        return garage();
    }
    changeCarScript& garage() { return *find("circle/Garage")->getComponent<changeCarScript>(); }

    // Draws one frame and tells whether the image of that asset covered the canvas
    // rectangle (the quads of a 9-sliced image together, within a pixel).
    bool drewAt(const std::string& image, const eng::Rect& canvasRect) {
        drawn.clear();
        step();
        eng::Vec2 a = toPixels(canvasRect.x, canvasRect.y);
        eng::Vec2 b = toPixels(canvasRect.xMax(), canvasRect.yMax());
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& batch : drawn.batches) {
            if (!batch.texture || batch.texture->source() != image) continue;
            for (const auto& v : batch.corners) {
                eng::Vec3 p = v.position;
                if (p.x < a.x - 1 || p.x > b.x + 1 || p.y < a.y - 1 || p.y > b.y + 1) continue;
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
        }
        return std::abs(x0 - a.x) < 1 && std::abs(y0 - a.y) < 1 && std::abs(x1 - b.x) < 1 &&
               std::abs(y1 - b.y) < 1;
    }

    TableStore* store = nullptr;
    RecordingRenderer drawn;
};

// Canvas rectangles of the garage's controls.
namespace garage_ui {
inline constexpr eng::Rect english{180, 75, 40, 15}, russian{260, 75, 40, 15};
inline constexpr eng::Rect career{160, 130, 160, 30}, options{160, 180, 160, 30};
inline constexpr eng::Rect freeRide{160, 230, 160, 30}, exit{440, 30, 25, 25};
inline constexpr eng::Rect message{120, 80, 240, 160};
inline constexpr eng::Rect left{20, 130, 30, 30}, right{430, 130, 30, 30};
inline constexpr eng::Rect back{6, 285, 70, 30}, next{405, 285, 70, 30};
inline constexpr eng::Rect money{82, 293, 122, 20};
inline constexpr eng::Rect low{170, 10, 140, 40}, medium{170, 60, 140, 40}, high{170, 110, 140, 40};
inline constexpr eng::Rect tilt{80, 160, 130, 40}, buttons{260, 160, 130, 40};
inline constexpr eng::Rect particles{80, 220, 130, 40}, decals{260, 220, 130, 40};
// Location N (1 to 10).
inline eng::Rect location(int n) {
    static constexpr float columns[] = {66, 162, 258, 354}, rows[] = {50, 120, 190};
    return {columns[(n - 1) % 4], rows[(n - 1) / 4], 60, 60};
}
} // namespace garage_ui

} // namespace offroad::testing
