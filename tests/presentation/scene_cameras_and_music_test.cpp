// The objects other scripts rely on by name: every game scene's music player and every
// location's map camera, and music lists in which every generated track gets heard.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "presentation/map_icons.h"
#include "presentation/mini_map_camera_control.h"
#include "presentation/music_script.h"
#include "support/scene_fixture.h"

#include <algorithm>
#include <set>

using namespace offroad;

namespace {

// Loads scenes by name through the shared fixture and examines the live objects with the engine's
// own lookups. The first test walks the menu, the garage and eleven locations, adding each scene's
// playable clip names to one set, so its closing check depends on the whole walk. The second takes
// a baseline count of map icons by kind in scene 1, adds objects, and compares later counts with
// that baseline, so rivals or missions already in the scene do not disturb it.
class GameScenes : public offroad::testing::SceneFixture {};

TEST_F(GameScenes, EachHasMusicAndEachLocationAMapCamera) {
    const std::vector<std::string> locations = {"1", "2", "3", "4",  "5",        "6",
                                                "7", "8", "9", "10", "landscape"};
    std::vector<std::string> scenes = {"menu", "garage"};
    scenes.insert(scenes.end(), locations.begin(), locations.end());
    std::set<std::string> heard;
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        loadScene(name);
        ASSERT_FALSE(engine().lastLoadFailed());
        eng::Object* music = engine().find("Music");
        ASSERT_NE(music, nullptr);
        ASSERT_EQ(music->transform().parent(), nullptr) << "a root object";
        auto* player = music->getComponent<musicScript>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(music->getComponent<eng::AudioSource>(), nullptr);
        EXPECT_EQ(music->getComponent<eng::AudioSource>()->output, "music");
        const auto& clips = player->musicClips;
        // Has to stop the test here: with no clips, size() - 1 below would wrap to a huge number
        // and the loop would index past the end.
        ASSERT_FALSE(clips.empty());
        // With two or more the last never plays, so it repeats one that does.
        const size_t playable = clips.size() == 1 ? 1 : clips.size() - 1;
        // For clips a, b, a the playable count is 2, the set is {a, b} and the last name is found
        // in it. For a, b, c the set is the same but c is missing, so the check fails.
        std::set<std::string> played;
        for (size_t i = 0; i < playable; ++i)
            played.insert(clips[i]->name());
        if (clips.size() > 1) {
            EXPECT_EQ(played.count(clips.back()->name()), 1u);
        }
        heard.insert(played.begin(), played.end());
        for (const auto& clip : clips)
            EXPECT_TRUE(clip->isStreamed()) << clip->name() << ": music streams";

        // The menu and the garage leave the loop here: they need music but no map camera.
        if (std::find(locations.begin(), locations.end(), name) == locations.end()) continue;
        eng::Object* map = engine().findIncludingInactive("MapCamera");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->transform().parent(), nullptr);
        EXPECT_NE(map->getComponent<miniMapCameraControl>(), nullptr);
        EXPECT_NE(map->getComponent<MapIcons>(), nullptr);
        auto* camera = map->getComponent<eng::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_FALSE(camera->enabled()) << "hidden until M";
        EXPECT_TRUE(camera->orthographic);
        // The view covers the start and finish.
        for (const char* tag : {"Start", "Finish"}) {
            eng::Object* zone = engine().findWithTag(tag);
            ASSERT_NE(zone, nullptr);
            // Viewport coordinates run from 0 to 1 across the view, so a zone centred on or beyond
            // an edge fails. Only its position is tested, not its extent.
            eng::Vec3 v = camera->worldToViewportPoint(zone->transform().position());
            EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << tag;
        }
    }
    // Comparing whole sets works both ways: a track no scene can play fails, and so does an
    // unexpected name.
    EXPECT_EQ(heard, (std::set<std::string>{"sounds/music1.ogg", "sounds/music2.ogg",
                                            "sounds/music3.ogg"}))
        << "every generated track is heard somewhere";
}

TEST_F(GameScenes, TheMapShowsTheRaceZonesMissionsRivalsAndThePlayer) {
    loadScene("1");
    eng::Object* map = engine().findIncludingInactive("MapCamera");
    ASSERT_NE(map, nullptr);
    using Kind = MapIcons::Kind;
    // Collects afresh on every call and keeps the order of the icons, which the sorting check
    // below relies on.
    auto kinds = [&] {
        std::vector<Kind> out;
        for (const MapIcons::Icon& icon : map->getComponent<MapIcons>()->collect())
            out.push_back(icon.kind);
        return out;
    };
    auto count = [](const std::vector<Kind>& k, Kind kind) {
        return std::count(k.begin(), k.end(), kind);
    };
    step(3);
    const std::vector<Kind> before = kinds();
    EXPECT_EQ(count(before, Kind::Start), 1);
    EXPECT_EQ(count(before, Kind::Finish), 1);
    EXPECT_EQ(count(before, Kind::Player), 1);
    // Stand-ins for a rival and another mission, whose end is hidden until it is taken.
    engine().createObject("Rival1")->transform().setPosition({10, 0, 10});
    engine().createObject("Rival")->transform().setPosition({5, 0, 5}); // not a numbered rival
    // The mission has a visible start and an inactive end, so it adds one icon now and a second
    // once the end is activated.
    eng::Object* mission = engine().createObject("Mission9");
    engine().createObject("Start", &mission->transform());
    eng::Object* end = engine().createObject("End", &mission->transform());
    end->setActive(false);
    step(1);
    std::vector<Kind> after = kinds();
    EXPECT_EQ(count(after, Kind::Rival), count(before, Kind::Rival) + 1);
    EXPECT_EQ(count(after, Kind::Mission), count(before, Kind::Mission) + 1)
        << "a hidden mission end is not shown";
    // Compares enum values, so the order in which Kind declares its members is part of what is
    // checked.
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end())) << "markers, then jeeps";
    EXPECT_EQ(after.back(), Kind::Player) << "the player on top";
    // No frame is stepped before the next count, so collect() must see the activation at once.
    end->setActive(true);
    EXPECT_EQ(count(kinds(), Kind::Mission), count(before, Kind::Mission) + 2);
}

} // namespace
