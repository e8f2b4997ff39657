// Location 1's HUD: its buttons reach the controller, the camera cycle, the
// transfer-case lever, the share view, particle effects, and stored values that
// no version of the game writes.
#include "game/race_fixture.h"

#include "game/flow/change_car_script.h"

#include "platform/core/log.h"
#include "platform/data/object_builder.h"
#include "platform/gui/scene_ui.h"
#include "platform/gui/ui_image.h"
#include "platform/gui/ui_rect.h"
#include "platform/packages/share/share_screenshot.h"
#include "platform/packages/vehicle/touch_drive_buttons.h"
#include "presentation/mini_map_camera_control.h"

namespace offroad::testing {
namespace {

// Buttons are pressed by object name through the UI or called on the controller directly, and the
// outcome is read from the controller, the cameras and the store. A scene change asked for by a
// button shows one frame later, so the tests that end in the garage read the store first and step
// afterwards.
class RaceHud : public RaceFixture {
protected:
    // An ASSERT in a helper returns from the helper alone, so after a missing or refused button
    // the calling test runs on with the failure recorded. The closing step lets one frame act on
    // the press; a test that needs the state before that frame calls eng::pressUiButton itself.
    void pressUi(const std::string& name) {
        eng::Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(eng::pressUiButton(engine(), *o)) << name;
        step();
    }
    // The name of jeep 1's model, as its resource names it.
    static std::string firstJeepName() {
        // Read from the resource, so the expected name follows the prefab when the jeep is
        // renamed.
        return (*eng::loadPrefab("Cars/carJeep1Prefab")->root)["name"].get<std::string>();
    }
    // Compares images by the source path of their texture, so a swap is noticed without drawing
    // pixels.
    const std::string& leverImage() {
        return find("buttonLeaver")->getComponent<eng::UiImage>()->texture()->source();
    }
};

// Pause is a toggle: the second press has to undo the first, and the camera and lever are then
// pressed with the race running.
TEST_F(RaceHud, ButtonsReachTheController) {
    loadRace();
    pressUi("PauseButton");
    EXPECT_TRUE(race().isPaused);
    pressUi("PauseButton");
    EXPECT_FALSE(race().isPaused);
    pressUi("CameraButton");
    EXPECT_EQ(race().cameraIndex, 1);
    pressUi("buttonLeaver");
    EXPECT_TRUE(race().isLow);
}

TEST_F(RaceHud, CameraCycleRunsThroughTheOrbitDragCamera) {
    loadRace();
    // Seven stops, index 0 to 6, are what the press table below is built on: with a camera added
    // or removed, the orbit row and the wrap move too.
    ASSERT_EQ(rig().Cameras.size(), 7u);
    struct Press {
        int index;
        bool orbit; // the orbit-drag camera is on and the rig off
    };
    // From index 0 the sixth press reaches 6, the orbit view, and the seventh wraps to 0. The
    // eighth shows that the cycle goes on from there with the rig in charge.
    const Press presses[] = {{1, false}, {2, false}, {3, false}, {4, false},
                             {5, false}, {6, true},  {0, false}, {1, false}};
    for (const Press& p : presses) {
        race().ChangeCamera();
        step();
        EXPECT_EQ(race().cameraIndex, p.index);
        // Both scripts sit on MainCamera, so one has to be off while the other drives it.
        EXPECT_EQ(orbit().enabled(), p.orbit) << "index " << p.index;
        EXPECT_EQ(rig().enabled(), !p.orbit) << "index " << p.index;
        if (p.orbit) {
            EXPECT_EQ(orbit().target.get(), &jeep().transform());
        }
    }
}

TEST_F(RaceHud, LeverSwapsImageAndRange) {
    loadRace();
    EXPECT_EQ(leverImage(), "images/lever_4wd.png");
    struct Row {
        bool isLow;
        const char* image;
        float multiplier;
    };
    // The scene starts in high range. The third row repeats the first, so a lever that works once
    // and then sticks after the return to high range fails here.
    for (const Row r :
         {Row{true, "images/lever_4wdL.png", 2}, Row{false, "images/lever_4wd.png", 1},
          Row{true, "images/lever_4wdL.png", 2}}) {
        pressUi("buttonLeaver");
        EXPECT_EQ(race().isLow, r.isLow);
        EXPECT_EQ(leverImage(), r.image);
        EXPECT_EQ(vehicle().lowRangeMultiplier, r.multiplier);
    }
}

TEST_F(RaceHud, ShareLeavesTheWinPanelForTheOrbitViewAndTheShareButton) {
    loadRace();
    // The flag stands in for driving through the finish; one frame later the win panel is up.
    car().isFinish = true;
    step();
    ASSERT_TRUE(active("WinMenu"));
    pressUi("ShareButton");
    EXPECT_FALSE(active("WinMenu"));
    EXPECT_TRUE(active("shareBtn"));
    EXPECT_FALSE(rig().enabled());
    EXPECT_TRUE(orbit().enabled());
    EXPECT_EQ(orbit().target.get(), &jeep().transform());
    // The headless renderer draws no pixels: the share button says so, and nothing is written.
    pressUi("shareBtn");
    auto* share = find("shareBtn")->getComponent<eng::ShareScreenshot>();
    EXPECT_TRUE(share->messageShown());
    EXPECT_EQ(share->message(), share->failedText);
    EXPECT_TRUE(share->lastFile().empty());
}

TEST_F(RaceHud, WinPanelGarageButtonGoesToTheJeepScreen) {
    loadRace();
    car().isFinish = true;
    step();
    // Pressed without pressUi, whose extra frame would already bring the garage, and the garage
    // resets "scene" after drawing.
    ASSERT_TRUE(eng::pressUiButton(engine(), *find("GarageButton")));
    EXPECT_EQ(store->getInt("scene"), 1) << "for the garage to open on its jeep screen";
    step();
    EXPECT_EQ(engine().sceneName(), "garage");
    EXPECT_EQ(find("circle/Garage")->getComponent<changeCarScript>()->scene, 1);
    // The fixture's store starts without this key, so the 1 was written during this race.
    EXPECT_EQ(store->getInt("track2"), 1);
}

TEST_F(RaceHud, TheShareViewLeadsBackToTheGarageBesideTheShareButton) {
    loadRace();
    car().isFinish = true;
    step();
    pressUi("ShareButton");
    ASSERT_TRUE(active("ShareGarageButton"));
    // A tap just below the share button, as a player finds it.
    const eng::Vec2 screen = screenSize();
    const eng::Rect share = find("shareBtn")->getComponent<eng::UiRect>()->screenRect(screen);
    // Both rectangles are in screen pixels with y growing downwards. For a share button from y 100
    // to 130, the garage button must start between 130 and 160: clear of it, but less than one
    // button height away.
    const eng::Rect garage =
        find("ShareGarageButton")->getComponent<eng::UiRect>()->screenRect(screen);
    EXPECT_GT(garage.y, share.yMax());
    EXPECT_LT(garage.y, share.yMax() + share.height);
    EXPECT_NEAR(garage.x, share.x, 0.5f);
    eng::Input* input = eng::Input::of(engine());
    // Set directly, since these are screen pixels already; click() takes canvas points and would
    // scale them again.
    input->setMousePosition({garage.x + garage.width / 2, garage.y + garage.height / 2});
    input->setMouseButton(0, true);
    step();
    input->setMouseButton(0, false);
    step();
    // The frame with the release stores the key; the garage itself loads in the frame after it.
    EXPECT_EQ(store->getInt("scene"), 1);
    step();
    EXPECT_EQ(engine().sceneName(), "garage");
}

TEST_F(RaceHud, DrivingButtonsGoWhenTheRaceIsOver) {
    enum class End { Running, Wrecked, Won, Lost };
    struct Case {
        const char* name;
        End end;
        bool shown;
    };
    // A wreck keeps the buttons, because it does not count as the end of the race; a win or a
    // clock that has run out takes them away. Each row loads the scene anew, so no flag carries
    // over from the row before.
    for (const Case c : {Case{"running", End::Running, true}, Case{"wrecked", End::Wrecked, true},
                         Case{"won", End::Won, false}, Case{"lost", End::Lost, false}}) {
        SCOPED_TRACE(c.name);
        loadRace();
        auto* buttons = find("HUD")->getComponent<eng::TouchDriveButtons>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_TRUE(buttons->enabled());
        if (c.end == End::Wrecked) car().isAlife = false;
        if (c.end == End::Won) car().isFinish = true;
        if (c.end == End::Lost) {
            // A limit of zero runs out as soon as the clock is started, which isStart does.
            race().timeToWin = 0;
            car().isStart = true;
        }
        step(2);
        EXPECT_EQ(buttons->enabled(), c.shown);
    }
}

TEST_F(RaceHud, DrivingButtonsHideWhileTheMapIsShown) {
    // The map's camera starts disabled, so the race is what shows until the first OnMapClick; each
    // further call toggles the map.
    loadRace(eng::Json::array(
        {{{"name", "MapCamera"},
          {"components", eng::Json::array({{{"class", "Camera"}, {"enabled", false}},
                                           {{"class", "miniMapCameraControl"}}})}}}));
    auto* buttons = find("HUD")->getComponent<eng::TouchDriveButtons>();
    auto* map = find("MapCamera")->getComponent<miniMapCameraControl>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(buttons->enabled());
    map->OnMapClick();
    step();
    EXPECT_FALSE(buttons->enabled()) << "no pedals over the map";
    // Hiding the buttons is not enough: while they are off, code that asks the engine for the
    // service has to get null, or a held pedal would still count.
    EXPECT_EQ(engine().service<eng::TouchDriveButtons>(), nullptr) << "nor held through it";
    // More frames with the map up, in case something turns the buttons on again after the first
    // one.
    step(3);
    EXPECT_FALSE(buttons->enabled());
    map->OnMapClick();
    step();
    EXPECT_TRUE(buttons->enabled()) << "back with the race";
    // The map hidden after the race is over leaves them gone.
    map->OnMapClick();
    // The race ends under the open map, so closing it must look at the race's state and not just
    // undo the hiding.
    car().isFinish = true;
    step(2);
    map->OnMapClick();
    step(2);
    EXPECT_FALSE(buttons->enabled());
}

// Particle effects of a scene, some nested, some already off.
eng::Json particleObjects() {
    using eng::Json;
    // Six effects in all, five of them active. Names repeat and two effects are nested, so code
    // that switches the first match, or looks at root objects alone, leaves some in the wrong
    // state.
    return Json::array({
        {{"name", "GrassParticles"}},
        {{"name", "GrassParticles"}},
        {{"name", "Zone"},
         {"children", Json::array({{{"name", "GrassParticles"}}, {{"name", "SnowParticles"}}})}},
        {{"name", "SnowParticles"}},
        {{"name", "SnowParticles"}, {"active", false}},
    });
}

TEST_F(RaceHud, ParticlesOffUnlessStoredOn) {
    struct Case {
        const char* name;
        int stored; // -1: absent
        bool on;
    };
    for (const Case c : {Case{"on", 1, true}, Case{"off", 0, false}, Case{"absent", -1, false}}) {
        SCOPED_TRACE(c.name);
        // The fixture's constructor stores 1, so the absent case has to erase the key.
        if (c.stored < 0)
            store->values.erase("isParticles");
        else
            store->setInt("isParticles", c.stored);
        loadRace(particleObjects());
        int active = 0, total = 0;
        for (const auto* root : engine().roots()) {
            // Walks each root's tree with an explicit stack and counts by name, because a lookup
            // by name gives one object and the names here repeat.
            std::vector<const eng::Transform*> todo{&root->transform()};
            while (!todo.empty()) {
                const eng::Transform* t = todo.back();
                todo.pop_back();
                const std::string& n = t->object().name();
                if (n == "GrassParticles" || n == "SnowParticles") {
                    ++total;
                    active += t->object().activeInHierarchy() ? 1 : 0;
                }
                for (const eng::Transform* ch : t->children())
                    todo.push_back(ch);
            }
        }
        // Still six when off: effects are deactivated, not removed.
        EXPECT_EQ(total, 6);
        // Five and not six when on: the setting does not wake an effect that the scene itself has
        // switched off.
        EXPECT_EQ(active, c.on ? 5 : 0);
    }
}

TEST_F(RaceHud, StoredValuesOutOfRangeFallBackWithWarnings) {
    // Created before the load, since the warnings are logged while the scene starts.
    eng::LogCapture log;
    store->setInt("language", 7);
    store->setInt("carIndex", 41);
    loadRace();
    EXPECT_EQ(race().language, 0);
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "stored language 7"));
    ASSERT_TRUE(race().currentVhicle);
    // Index 41 falls back to the first jeep, not to the nearest valid index or to the fixture's
    // test jeep at 9.
    EXPECT_EQ(jeep().name(), firstJeepName()) << "a carIndex with no jeep takes jeep 1";
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "stored carIndex 41"));
    EXPECT_EQ(store->getInt("carIndex"), 41) << "the stored value is left alone";
}

TEST_F(RaceHud, AFreshStoreGetsTheControllersDefaults) {
    // Also drops the jeep and particle settings made by the fixture's constructor.
    store->values.clear();
    loadRace();
    EXPECT_EQ(store->getInt("carIndex"), 0);
    // hasKey tells a default that was written from a key that is merely absent.
    EXPECT_TRUE(store->hasKey("carIndex"));
    EXPECT_TRUE(store->hasKey("language"));
    EXPECT_EQ(jeep().name(), firstJeepName());
}

} // namespace
} // namespace offroad::testing
