#pragma once

#include "ads/ads_script.h"
#include "game/race/main_scene_script.h"
#include "game/table_store.h"
#include "gui/recording_renderer.h"
#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/gui/font.h"
#include "platform/gui/gui_system.h"
#include "platform/input/input.h"
#include "platform/packages/orbit/orbit_drag_camera.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/render/texture.h"
#include "presentation/car_cameras.h"
#include "support/scene_fixture.h"
#include "vehicles/car_control.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>

namespace offroad::testing {

// Style sizes of location 1's panels: countdown, titles, the pause panel's buttons,
// the GUI skin's buttons of the try-again panel, and the try-again panel's reason.
namespace race_fonts {
inline constexpr int countDown = 64, title = 26, buttons = 13, skin = 14, reason = 15;
} // namespace race_fonts

// Location 1 from assets/ with a light stand-in jeep (jeep 10: the contact flags and
// the vehicle controller, no wheels or body), a store the test reads whole, frames of
// 1/64 s (so clocks add up exactly) and a renderer that records what the GUI drew.
class RaceFixture : public SceneFixture {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;
    static constexpr int kTestJeepIndex = 9; // "Cars/carJeep10Prefab", only in the test folder

    RaceFixture() {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("offroad_race_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "resources/Cars");
        std::ofstream(dir_ / "resources/Cars/carJeep10Prefab.json")
            << R"({"root": {"name": "TestJeep", "components": [
                   {"class": "CarControl"}, {"class": "VehicleController"}]}})";
        oldRoots_ = eng::Assets::roots();
        auto roots = oldRoots_;
        roots.push_back(dir_.string());
        eng::Assets::setRoots(roots);

        auto s = std::make_unique<TableStore>();
        store = s.get();
        engine().setStore(std::move(s));
        store->setInt("carIndex", kTestJeepIndex);
        store->setInt("isParticles", 1);
        engine().setService<eng::ImmediateRenderer>(&drawn);
    }
    ~RaceFixture() override {
        eng::Assets::setRoots(oldRoots_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The flat race test ground (location 1's race objects) with more objects added,
    // as the inline scene "race".
    void loadRace(const eng::Json& extraObjects = eng::Json::array()) {
        eng::Json scene = eng::Json::parse(*eng::Assets::readText("scenes/racetest.json"));
        for (const auto& o : extraObjects)
            scene["objects"].push_back(o);
        host().scenes().addInlineScene("race", scene.dump());
        for (int size :
             {race_fonts::countDown, race_fonts::title, race_fonts::buttons, race_fonts::reason})
            bakeAlphabet(size, true);
        bakeAlphabet(race_fonts::skin, false);
        engine().loadScene("race");
        step();
    }
    // A menu scene with the advert service, as the game starts; then the race.
    void loadRaceAfterMenu() {
        host().scenes().addInlineScene("menu", R"({"objects": [{"name": "AdsManager",
            "components": [{"class": "AdsScript", "fields": {"gameId": "1486550"}}]}]})");
        engine().loadScene("menu");
        step();
        ads = find("AdsManager")->getComponent<AdsScript>();
        loadRace();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            drawn.clear();
            SceneFixture::step(1, kFrame);
        }
    }
    // Runs frames until this many scaled seconds have passed since the scene loaded.
    void runUntilSceneTime(float t) {
        while (engine().time().timeSinceLevelLoad() < t)
            step();
    }

    // A tap at canvas point (x, y): press in one frame, release in the next.
    void click(float x, float y) {
        eng::Input* input = eng::Input::of(engine());
        eng::Vec2 screen = screenSize();
        input->setMousePosition({x * screen.x / 480.0f, y * screen.y / 320.0f});
        input->setMouseButton(0, true);
        step();
        input->setMouseButton(0, false);
        step();
    }
    void click(const eng::Rect& r) { click(r.x + r.width / 2, r.y + r.height / 2); }

    eng::Vec2 screenSize() { return engine().service<eng::GuiSystem>()->screenSize(engine()); }

    // The text drawn in the last frame with the font of a style of that canvas size
    // (bold or regular), read back from the glyphs' places in the atlas; spaces do
    // not show. Every label drawn with that font, in drawing order.
    std::string textDrawn(int canvasFontSize, bool bold) {
        eng::GlyphAtlas* atlas = atlasFor(canvasFontSize, bold);
        if (!atlas) return "(no font)";
        std::map<std::pair<int, int>, std::string> byPlace;
        for (char32_t c : kAlphabet) {
            const eng::Glyph& g = atlas->glyph(c);
            if (g.drawable()) byPlace[{g.atlasX, g.atlasY}] = utf8(c);
        }
        const eng::Texture* texture = atlas->texture();
        std::string out;
        for (const auto& batch : drawn.batches) {
            if (batch.texture != texture) continue;
            for (size_t q = 0; q + 3 < batch.corners.size(); q += 4) {
                const eng::Vec2 uv = batch.corners[q].uv;
                const int x = static_cast<int>(std::lround(uv.x * atlas->width()));
                const int y = static_cast<int>(std::lround((1 - uv.y) * atlas->height()));
                auto it = byPlace.find({x, y});
                out += it == byPlace.end() ? "?" : it->second;
            }
        }
        return out;
    }
    // Bakes every letter textDrawn reads into the atlas of that font now: an atlas
    // that grows later makes a new texture, and the frame recorded before would
    // point at the old one.
    void bakeAlphabet(int canvasFontSize, bool bold) {
        if (eng::GlyphAtlas* atlas = atlasFor(canvasFontSize, bold)) {
            for (char32_t c : kAlphabet)
                atlas->glyph(c);
            atlas->texture();
        }
    }

    mainSceneScript& race() { return *find("mainSceneObject")->getComponent<mainSceneScript>(); }
    eng::Object& jeep() { return *race().currentVhicle; }
    CarControl& car() { return *jeep().getComponent<CarControl>(); }
    eng::VehicleController& vehicle() { return *jeep().getComponent<eng::VehicleController>(); }
    CarCameras& rig() { return *find("MainCamera")->getComponent<CarCameras>(); }
    eng::OrbitDragCamera& orbit() {
        return *find("MainCamera")->getComponent<eng::OrbitDragCamera>();
    }
    bool active(const std::string& name) {
        eng::Object* o = find(name);
        return o && o->activeInHierarchy();
    }

    TableStore* store = nullptr;
    RecordingRenderer drawn;
    AdsScript* ads = nullptr;

private:
    static constexpr std::u32string_view kAlphabet =
        U"0123456789.-!ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    eng::GlyphAtlas* atlasFor(int canvasFontSize, bool bold) {
        eng::Fonts& fonts = engine().service<eng::GuiSystem>()->fonts();
        eng::FontFace* face = bold ? fonts.bold() : fonts.regular();
        if (!face) return nullptr;
        const float pixelsPerUnit = screenSize().y / 320.0f;
        return &face->atlas(static_cast<int>(std::lround(canvasFontSize * pixelsPerUnit)));
    }
    static std::string utf8(char32_t c) {
        std::string s;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        return s;
    }
    std::filesystem::path dir_;
    std::vector<std::string> oldRoots_;
};

// Canvas rectangles of the race panels.
namespace race_ui {
inline constexpr eng::Rect restart{140, 180, 80, 30}, garage{260, 180, 80, 30},
    resume{170, 140, 140, 30};
} // namespace race_ui

} // namespace offroad::testing
