// Missions on the flat race ground: offered in the start zone, declined until the
// zone is entered again, one at a time with the others hidden, paid at the end
// marker into the scene's and the stored money; the compass points the way.
#include "game/missions/mission_script.h"
#include "game/race_fixture.h"

#include "platform/core/log.h"
#include "platform/gui/ui_text.h"
#include "platform/render/mesh_renderer.h"

namespace offroad::testing {
namespace {

using eng::Json;

// Mission `n` with its start zone at x = 40 n and its end marker 60 m beyond it,
// dialogs with their text lines, and the reward given.
Json missionObject(int n, int reward, Json names = Json::array({"Delivery", "Доставка"})) {
    // Dialog fields refer to objects by path from this root, such as "Mission1/OfferDialog/Name",
    // so the child names below must match those paths.
    const std::string root = "Mission" + std::to_string(n);
    const float x = 40.0f * n;
    // A trigger box 6 m wide and 3 m high, centred at 1.5 so that it stands on the ground. Zones
    // of neighbouring missions are 40 m apart, so a 1 m probe touches one at a time.
    auto zone = [](const char* name, float x, float z, const char* script) {
        return Json{
            {"name", name},
            {"position", {x, 1.5, z}},
            {"components",
             {{{"class", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {6, 3, 6}}}}},
              {{"class", "MeshFilter"}, {"fields", {{"mesh", "cube"}}}},
              {{"class", "MeshRenderer"}},
              {{"class", script}}}}};
    };
    // The text component gets no initial text, so whatever a test reads from it was written by the
    // mission script.
    auto line = [](const char* name) {
        return Json{{"name", name}, {"components", {{{"class", "UiText"}}}}};
    };
    // Both dialogs start inactive, so a test that finds one active knows the script opened it.
    // Each text array holds the entry for language 0 first and for language 1 second.
    return Json{
        {"name", root},
        {"components",
         {{{"class", "MissionScript"},
           {"fields",
            {{"missionReward", reward},
             {"missionNameText", names},
             {"missionText", {"Take the crate", "Отвези ящик"}},
             {"missionEndText", {"Delivered", "Доставлено"}},
             {"missionTotalText", {"Money: ", "Деньги: "}},
             {"startMissionDialog", root + "/OfferDialog"},
             {"missionNameUIText", root + "/OfferDialog/Name"},
             {"missionUIText", root + "/OfferDialog/Text"},
             {"missionMoneyUIText", root + "/OfferDialog/Money"},
             {"endMissionDialog", root + "/EndDialog"},
             {"missionEndUIText", root + "/EndDialog/Text"},
             {"missionTotalUIText", root + "/EndDialog/Total"}}}}}},
        {"children",
         {zone("Start", x, 0, "MissionStartScript"), zone("End", x, 60, "MissionEndtScript"),
          Json{{"name", "OfferDialog"},
               {"active", false},
               {"children", {line("Name"), line("Text"), line("Money")}}},
          Json{{"name", "EndDialog"},
               {"active", false},
               {"children", {line("Text"), line("Total")}}}}}};
}

// A kinematic box tagged "Player", parked far from every zone.
Json playerProbe(const std::string& name, float z) {
    // Kinematic, so it does not fall or get pushed and stays where put() places it. The z argument
    // keeps two parked probes from overlapping at the start.
    return Json{{"name", name},
                {"tag", "Player"},
                {"position", {-200, 1, z}},
                {"components",
                 {{{"class", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                  {{"class", "BoxCollider"}, {"fields", {{"size", {1, 1, 1}}}}}}}};
}

// Drives missions by moving probes into trigger zones and calling the button handlers directly.
// Stored values that start-up reads, such as language and money, have to be set before a load
// function is called.
class Missions : public RaceFixture {
protected:
    // The race ground with missions 1..rewards.size() listed in the controller.
    void loadMissions(std::vector<int> rewards) {
        Json extra = Json::array({playerProbe("ProbeA", 0), playerProbe("ProbeB", 10)});
        Json roots = Json::array();
        // Missions are numbered from 1 while rewards count from 0: rewards {500, 800} give
        // Mission1 paying 500 and Mission2 paying 800.
        for (size_t i = 0; i < rewards.size(); ++i) {
            extra.push_back(missionObject(static_cast<int>(i) + 1, rewards[i]));
            roots.push_back("Mission" + std::to_string(i + 1));
        }
        loadRaceWithMissions(extra, roots);
    }
    // Patches the stock race scene in memory: the controller gets the mission list, and the extra
    // objects are appended at the top level. Calling it again in one test registers the scene
    // under the same name and loads it afresh.
    void loadRaceWithMissions(const Json& extra, const Json& roots) {
        Json scene = Json::parse(*eng::Assets::readText("scenes/racetest.json"));
        for (auto& o : scene["objects"]) {
            if (!o.contains("components")) continue;
            // Only the missions field is replaced; the controller's other fields stay as the scene
            // file has them.
            for (auto& c : o["components"])
                if (c["class"] == "mainSceneScript") c["fields"]["missions"] = roots;
        }
        for (const auto& o : extra)
            scene["objects"].push_back(o);
        host().scenes().addInlineScene("missions", scene.dump());
        engine().loadScene("missions");
        // Gives the scripts their start-up frames, in which they fill the texts and hide the
        // markers, before a test looks.
        step(2);
    }

    // Dereferences without a check, so the mission must exist in the loaded scene.
    MissionScript& mission(int n) {
        return *find("Mission" + std::to_string(n))->getComponent<MissionScript>();
    }
    // Moves a probe onto a zone (or back out of every zone) and lets the physics see it.
    void put(const std::string& probe, const std::string& zone) {
        // An empty zone name parks the probe at z = 0 whichever probe it is, so ProbeB does not
        // return to its own starting place.
        eng::Vec3 at = zone.empty() ? eng::Vec3{-200, 1, 0} : find(zone)->transform().position();
        find(probe)->transform().setPosition(at);
        // Enter and leave events come from the physics, so the touch flags and dialogs are only up
        // to date after some steps.
        step(3);
    }
    std::string text(const std::string& path) {
        return find(path)->getComponent<eng::UiText>()->text;
    }

    // Accepts mission n from its start zone.
    void accept(int n) {
        // Parks the probe again afterwards, so a later put() onto the end marker or a start zone
        // counts as a fresh entry.
        put("ProbeA", "Mission" + std::to_string(n) + "/Start");
        mission(n).ButtonStartMissionYesClick();
        put("ProbeA", "");
    }
};

TEST_F(Missions, StartUpFillsTheDialogsAndHidesTheMarkerZoneAndCompass) {
    // Set before loading because the texts are chosen at start-up; 1 selects the second entry of
    // each array.
    store->setInt("language", 1);
    loadMissions({500, 0});
    EXPECT_EQ(text("Mission1/OfferDialog/Name"), "Доставка");
    EXPECT_EQ(text("Mission1/OfferDialog/Text"), "Отвези ящик");
    EXPECT_EQ(text("Mission1/OfferDialog/Money"), "500$");
    EXPECT_EQ(text("Mission2/OfferDialog/Money"), "0$");
    EXPECT_EQ(text("Mission1/EndDialog/Text"), "Доставлено");
    EXPECT_FALSE(active("Mission1/End"));
    EXPECT_TRUE(active("Mission1/Start"));
    // Only the renderer is off. The object itself stays active, as its trigger must still notice
    // the player.
    EXPECT_FALSE(find("Mission1/Start")->getComponent<eng::MeshRenderer>()->enabled())
        << "the start zone is invisible";
    EXPECT_TRUE(find("Mission1/End")->getComponent<eng::MeshRenderer>()->enabled());
    EXPECT_FALSE(active("compas"));
}

TEST_F(Missions, AStoreWithoutLanguageGetsZeroAndShortTextArraysShowTheFirstEntry) {
    // Removes the key rather than setting it to 0, so the check below proves that loading writes
    // the default.
    store->values.erase("language");
    Json extra = Json::array({missionObject(1, 100, Json::array({"Only English"}))});
    loadRaceWithMissions(extra, Json::array({"Mission1"}));
    EXPECT_EQ(store->getInt("language"), 0);
    EXPECT_TRUE(store->hasKey("language"));

    // The fallback works per array: language 1 is out of range for the one-entry name, which shows
    // entry 0, while the two-entry text still shows its second.
    store->setInt("language", 1);
    loadRaceWithMissions(extra, Json::array({"Mission1"}));
    EXPECT_EQ(text("Mission1/OfferDialog/Name"), "Only English");
    EXPECT_EQ(text("Mission1/OfferDialog/Text"), "Отвези ящик");
}

TEST_F(Missions, OfferedInTheZoneDeclinedUntilLeftAndEnteredAgain) {
    loadMissions({500});
    EXPECT_FALSE(active("Mission1/OfferDialog")) << "idle";
    put("ProbeA", "Mission1/Start");
    EXPECT_TRUE(mission(1).isStartTouch);
    EXPECT_TRUE(active("Mission1/OfferDialog")) << "offered";
    put("ProbeA", "");
    EXPECT_FALSE(active("Mission1/OfferDialog")) << "left: idle again";

    put("ProbeA", "Mission1/Start");
    mission(1).ButtonStartMissionNoClick();
    // Ten further steps inside the zone, to catch an offer that reopens on a later frame.
    step(10);
    EXPECT_FALSE(active("Mission1/OfferDialog")) << "declined, still in the zone";
    // Leaving is what cancels the refusal; without this move the second put() would not be a new
    // entry.
    put("ProbeA", "");
    put("ProbeA", "Mission1/Start");
    EXPECT_TRUE(active("Mission1/OfferDialog")) << "entered again";
}

TEST_F(Missions, InProgressHidesEveryOtherMissionAndShowsTheMarkerAndCompass) {
    loadMissions({500, 800, 1200});
    // Does not use accept(), so the probe is still standing in the zone when the mission starts.
    // The start-touch flag must then be cleared by accepting, not by leaving.
    put("ProbeA", "Mission2/Start");
    mission(2).ButtonStartMissionYesClick();
    step();
    EXPECT_FALSE(active("Mission2/OfferDialog"));
    EXPECT_FALSE(active("Mission2/Start"));
    EXPECT_TRUE(active("Mission2/End"));
    EXPECT_TRUE(active("Mission2"));
    EXPECT_FALSE(active("Mission1"));
    EXPECT_FALSE(active("Mission3"));
    EXPECT_TRUE(active("compas"));
    EXPECT_TRUE(mission(2).isInProgress);
    EXPECT_FALSE(mission(2).isStartTouch);
    EXPECT_TRUE(race().isInProgress);
    EXPECT_EQ(race().compasTarget.get(), find("Mission2/End"));

    // The race controller's flag alone keeps an offer away, even in another zone.
    mission(1).object().setActive(true);
    // Mission1 was hidden by the acceptance and is switched back on by hand. ProbeB makes the
    // entry because ProbeA is still at Mission2. The touch is recorded, yet no dialog may open.
    put("ProbeB", "Mission1/Start");
    EXPECT_TRUE(mission(1).isStartTouch);
    EXPECT_FALSE(active("Mission1/OfferDialog"));
}

TEST_F(Missions, AtTheEndTheDialogComesAndGoesWithThePlayer) {
    // Stored before loading so that the total can include it: 1000 already owned plus the reward
    // of 500 gives 1500, shown before anything is paid.
    store->setInt("playerMoney", 1000);
    loadMissions({500});
    accept(1);
    put("ProbeA", "Mission1/End");
    EXPECT_TRUE(active("Mission1/EndDialog"));
    EXPECT_EQ(text("Mission1/EndDialog/Total"), "Money: 1500$") << "what the player will have";
    put("ProbeA", "");
    EXPECT_FALSE(active("Mission1/EndDialog"));
    EXPECT_TRUE(mission(1).isInProgress) << "leaving the marker abandons nothing";
    EXPECT_TRUE(active("compas"));
    EXPECT_EQ(race().compasTarget.get(), find("Mission1/End"));
}

TEST_F(Missions, CompletionPaysSceneAndStoreAtOnceAndEveryMissionComesBack) {
    // Covers a store with no money key, where the sum has to start from zero.
    store->values.erase("playerMoney");
    loadMissions({500, 800});
    accept(1);
    put("ProbeA", "Mission1/End");
    mission(1).ButtonEndMissionClick();
    // Checked with no step after the click, so payment, flags and hidden objects must all be
    // handled inside the button call. Only the dialog gets two frames to close.
    EXPECT_EQ(race().playerMoney, 500);
    EXPECT_EQ(store->getInt("playerMoney"), 500) << "no stored money yet: the reward";
    EXPECT_FALSE(mission(1).isEndTouch);
    EXPECT_FALSE(mission(1).isInProgress);
    EXPECT_FALSE(race().isInProgress);
    EXPECT_FALSE(active("compas"));
    EXPECT_FALSE(active("Mission1/End"));
    EXPECT_TRUE(active("Mission1/Start"));
    EXPECT_TRUE(active("Mission2"));
    step(2);
    EXPECT_FALSE(active("Mission1/EndDialog"));

    // The same mission again pays again; another adds its own.
    accept(1);
    put("ProbeA", "Mission1/End");
    mission(1).ButtonEndMissionClick();
    accept(2);
    put("ProbeA", "Mission2/End");
    mission(2).ButtonEndMissionClick();
    EXPECT_EQ(race().playerMoney, 1800);
    EXPECT_EQ(store->getInt("playerMoney"), 1800);
}

TEST_F(Missions, TouchFlagsArePlainBooleansNotCounts) {
    loadMissions({500});
    // Both probes are inside, then the second one leaves. A count would still be 1 here, but the
    // flag goes false and the offer closes.
    put("ProbeA", "Mission1/Start");
    put("ProbeB", "Mission1/Start");
    put("ProbeB", "");
    EXPECT_FALSE(mission(1).isStartTouch) << "the first to leave clears it, another still in";
    EXPECT_FALSE(active("Mission1/OfferDialog"));

    accept(1);
    // The reverse order at the end marker: here the first to arrive is the one that leaves, and
    // the flag still clears.
    put("ProbeA", "Mission1/End");
    put("ProbeB", "Mission1/End");
    put("ProbeA", "");
    EXPECT_FALSE(mission(1).isEndTouch);
}

// A mission the scene cannot carry is reported and left out; the others still work.
TEST_F(Missions, AMissionLackingItsZonesOrTheCompassIsLeftOut) {
    struct Case {
        const char* name;
        const char* removeChild; // child of Mission1 taken away ("" none)
        bool removeCompass;
    };
    for (const Case& c : {Case{"no Start", "Start", false}, Case{"no End", "End", false},
                          Case{"no compass", "", true}}) {
        SCOPED_TRACE(c.name);
        Json m1 = missionObject(1, 500);
        auto& kids = m1["children"];
        // Stepping i back after an erase keeps the next child from being skipped. Start is child
        // 0, so i wraps round and the loop's increment brings it to 0 again, which is well defined
        // for an unsigned type.
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i]["name"] == c.removeChild) kids.erase(i--);
        Json scene = Json::parse(*eng::Assets::readText("scenes/racetest.json"));
        std::vector<std::string> errors;
        // Added before the scene loads, since the errors are reported during start-up. It captures
        // the local errors list by reference, so it has to be removed before this pass of the loop
        // ends.
        int listener = eng::Log::addListener([&](eng::LogLevel level, const std::string& m) {
            if (level == eng::LogLevel::Error) errors.push_back(m);
        });
        Json extra = Json::array({playerProbe("ProbeA", 0), m1, missionObject(2, 800)});
        if (c.removeCompass) {
            // The compass lives in the HUD prefab: a scene of our own without it.
            Json objs = Json::array();
            for (auto& o : extra)
                objs.push_back(o);
            // The controller is rebuilt with just its mission list, so the scene has the object
            // the race checks need but no HUD and no compass.
            objs.push_back(Json{{"name", "mainSceneObject"},
                                {"components",
                                 {{{"class", "mainSceneScript"},
                                   {"fields", {{"missions", {"Mission1", "Mission2"}}}}}}}});
            host().scenes().addInlineScene("bare", Json{{"objects", objs}}.dump());
            engine().loadScene("bare");
            step(2);
        } else {
            loadRaceWithMissions(extra, Json::array({"Mission1", "Mission2"}));
        }
        eng::Log::removeListener(listener);
        bool named = false;
        // One error naming Mission1 is enough; others may be logged beside it.
        for (const auto& e : errors)
            named = named || e.find("Mission1") != std::string::npos;
        EXPECT_TRUE(named) << "an error names the mission";
        EXPECT_FALSE(mission(1).enabled());
        // The flag is set by hand because the start zone may be the very part that was removed. On
        // a working mission it would bring up the offer.
        mission(1).isStartTouch = true;
        step(2);
        EXPECT_FALSE(active("Mission1/OfferDialog"));
        // Disabling a component does not stop a direct call to its method, so the handler itself
        // has to refuse.
        mission(1).ButtonStartMissionYesClick();
        EXPECT_FALSE(race().isInProgress) << "a left-out mission cannot be accepted";
        // Without a compass Mission2 is left out for the same reason as Mission1, so it can only
        // be tried in the other two cases.
        if (!c.removeCompass) {
            EXPECT_FALSE(active("Mission1/End"));
            put("ProbeA", "Mission2/Start");
            EXPECT_TRUE(active("Mission2/OfferDialog")) << "the other mission still works";
        }
    }
}

// The needle points up for straight ahead and turns clockwise towards a target on the right.
TEST_F(Missions, CompassPointsAtTheMarkerAsSeenFromTheJeepsHeading) {
    loadMissions({500});
    // The compass is active and has a target only while a mission is in progress.
    accept(1);
    struct Case {
        float jeepYaw;      // degrees
        eng::Vec3 target;   // marker position relative to the jeep
        eng::Vec2 needleUp; // where the needle's up axis points on the screen (x right, y up)
    };
    // At yaw 90 the jeep faces +x, so a marker at +z lies to its left and the needle points to
    // (-1, 0). In the last case the bearing of (30, 30) is 45 degrees, equal to the yaw, so the
    // needle points straight up and the height of 20 has no effect.
    const Case cases[] = {
        {0, {0, 0, 50}, {0, 1}},    {0, {50, 0, 0}, {1, 0}},  {0, {-50, 0, 0}, {-1, 0}},
        {0, {0, 0, -50}, {0, -1}},  {90, {50, 0, 0}, {0, 1}}, {90, {0, 0, 50}, {-1, 0}},
        {45, {30, 20, 30}, {0, 1}},
    };
    for (const Case& c : cases) {
        // Away from the origin on purpose: a needle computed from the marker's world position
        // instead of its offset from the jeep would fail.
        jeep().transform().setPosition({7, 0, -3});
        jeep().transform().setRotation(eng::Quat::euler(0, c.jeepYaw, 0));
        find("Mission1/End")->transform().setPosition(eng::Vec3{7, 0, -3} + c.target);
        step();
        // Rotating the up axis gives the needle's direction on the screen without depending on how
        // the angle is stored or wrapped.
        eng::Vec3 up = find("compas")->transform().rotation() * eng::Vec3::up();
        EXPECT_NEAR(up.x, c.needleUp.x, 1e-3f) << "yaw " << c.jeepYaw;
        EXPECT_NEAR(up.y, c.needleUp.y, 1e-3f) << "yaw " << c.jeepYaw;
        EXPECT_NEAR(up.z, 0, 1e-4f) << "turns in the screen's plane";
    }
}

} // namespace
} // namespace offroad::testing
