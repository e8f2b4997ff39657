// The garage's start-up: defaults it stores, progress it turns into open jeeps
// and locations, and what it does with stored values no game version writes.
#include "game/flow/stored_settings.h"
#include "game/flow_fixture.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/render/texture.h"

#include <set>

namespace offroad::testing {
namespace {

// Checks what the garage makes of the store when it starts: which defaults it writes, which jeeps
// and locations it opens, and which screen it shows first. Each test fills the store, starts the
// garage and then reads both the store and the garage's fields, so the order is fixed: values
// written after the start would not be seen by it. Two tests alter the text of the garage scene
// instead, to try starting values the designed scene does not have. Invalid values are replaced
// only in what is read, with a warning in the log, while the store keeps them.
class GarageStartup : public FlowFixture {};

TEST_F(GarageStartup, FreshStoreHoldsExactlyTheDefaultsAndTheWeatherDraws) {
    enterGarage();
    std::set<std::string> keys;
    for (auto& [k, v] : store->values)
        keys.insert(k);
    // Compares the whole set of keys, so a start that also wrote, say, "isButtons" or "cameraFar"
    // would fail as surely as one that left a default out.
    EXPECT_EQ(keys, (std::set<std::string>{"isParticles", "isDecalsOn", "scene", "language",
                                           "isRain", "isDay"}));
    EXPECT_EQ(store->getInt("isParticles"), 1);
    EXPECT_EQ(store->getInt("isDecalsOn"), 0);
    EXPECT_EQ(store->getInt("scene"), 0);
    EXPECT_EQ(store->getInt("language"), 0);
    // The weather is drawn at random, so only its type and its range of 0 to 2 can be checked
    // here.
    for (const char* k : {"isRain", "isDay"}) {
        EXPECT_FALSE(store->isFloat(k)) << k;
        EXPECT_GE(store->getInt(k), 0) << k;
        EXPECT_LE(store->getInt(k), 2) << k;
    }
    EXPECT_EQ(garage().scene, 0);
}

TEST_F(GarageStartup, EveryStartDrawsTheWeatherAfreshOverAllThreeValues) {
    std::set<int> rain, day;
    // With even draws, the chance that one given value never turns up in 40 starts is (2/3)^40,
    // about one in eleven million, so a failure points to the draw and not to bad luck.
    for (int i = 0; i < 40; ++i) {
        enterGarage();
        rain.insert(store->getInt("isRain"));
        day.insert(store->getInt("isDay"));
    }
    EXPECT_EQ(rain, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(day, (std::set<int>{0, 1, 2}));
}

TEST_F(GarageStartup, StoredSettingsWinOverDefaults) {
    // The settings with a known default are given a different value here, so a start that wrote
    // its defaults regardless would show.
    store->setInt("isParticles", 0);
    store->setInt("isDecalsOn", 1);
    store->setInt("language", 1);
    store->setInt("isButtons", 0);
    store->setInt("playerMoney", 750);
    store->setFloat("cameraFar", 40.5f);
    changeCarScript& g = enterGarage();
    EXPECT_FALSE(g.isParticles);
    EXPECT_TRUE(g.isDecals);
    EXPECT_EQ(g.particlesStyle.normal.background->source(), "images/effect_inactive.png");
    EXPECT_EQ(g.decalsStyle.normal.background->source(), "images/effect_active.png");
    EXPECT_EQ(g.language, 1);
    EXPECT_FALSE(g.isButtons);
    // No key exists for tilt; it follows from "isButtons" holding 0.
    EXPECT_TRUE(g.isGyro);
    EXPECT_EQ(g.playerMoney, 750);
    EXPECT_FLOAT_EQ(g.cameraDistance(), 40.5f);
    EXPECT_EQ(store->getInt("isParticles"), 0);
}

// What the stored progress opens: jeep keys count when not 0, location keys only at 1.
struct ProgressCase {
    const char* name;
    std::vector<std::pair<std::string, int>> stored;
    // One entry per jeep, the first jeep at index 0: 1 is locked, 0 is open.
    std::vector<int> carLocked;           // expected after start-up
    std::vector<std::string> jeepKeysSet; // "carNopen" keys holding 1 after start-up
    std::set<int> openLocations;          // locations whose button shows its picture
};

class GarageProgress : public FlowFixture, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(GarageProgress, OpensJeepsAndLocations) {
    const ProgressCase& c = GetParam();
    for (auto& [k, v] : c.stored)
        store->setInt(k, v);
    changeCarScript& g = enterGarage();
    EXPECT_EQ(g.carLocked, c.carLocked);
    for (int n = 2; n <= 5; ++n) {
        std::string key = "car" + std::to_string(n) + "open";
        bool expected =
            std::find(c.jeepKeysSet.begin(), c.jeepKeysSet.end(), key) != c.jeepKeysSet.end();
        // True when the case itself stored this key. Its presence then says nothing about
        // start-up, so that check is skipped: "car3open" preset to 2 exists without start-up
        // having written it.
        bool presetOther = false;
        for (auto& [k, v] : c.stored)
            presetOther |= k == key;
        if (!presetOther) {
            EXPECT_EQ(store->hasKey(key), expected) << key;
        }
        if (expected) {
            EXPECT_EQ(store->getInt(key), 1) << key;
        }
    }
    ASSERT_EQ(g.tracks.size(), 12u);
    for (int n = 1; n <= 12; ++n) {
        const bool open = c.openLocations.count(n) != 0;
        // Locations count from 1 and the textures from 0. The null check below matters because two
        // missing textures would compare as equal.
        const auto& expected = open ? g.trackOpenTexture[n - 1] : g.trackCloseTexture[n - 1];
        ASSERT_NE(expected, nullptr) << "location " << n;
        EXPECT_EQ(g.tracks[n - 1].normal.background, expected) << "location " << n;
    }
}

// Winning through to locations 2, 4, 6 and 8 opens jeeps 2 to 5, and start-up stores that in their
// keys. Each location is judged by itself: "track4" alone opens jeep 3 and leaves jeep 2 locked.
// The cases holding 2 show the difference between the keys: it opens a jeep but not a location.
// Locations 11 and 12 open no jeep.
INSTANTIATE_TEST_SUITE_P(
    Keys, GarageProgress,
    ::testing::Values(
        ProgressCase{"fresh", {}, {0, 1, 1, 1, 1}, {}, {1}},
        ProgressCase{"track2", {{"track2", 1}}, {0, 0, 1, 1, 1}, {"car2open"}, {1, 2}},
        ProgressCase{"track3HoldingTwo", {{"track3", 2}}, {0, 1, 1, 1, 1}, {}, {1}},
        ProgressCase{"car3openHoldingTwo", {{"car3open", 2}}, {0, 1, 0, 1, 1}, {}, {1}},
        ProgressCase{"track4", {{"track4", 1}}, {0, 1, 0, 1, 1}, {"car3open"}, {1, 4}},
        ProgressCase{"track2HoldingTwo", {{"track2", 2}}, {0, 1, 1, 1, 1}, {}, {1}},
        ProgressCase{"evenTracks",
                     {{"track2", 1}, {"track4", 1}, {"track6", 1}, {"track8", 1}},
                     {0, 0, 0, 0, 0},
                     {"car2open", "car3open", "car4open", "car5open"},
                     {1, 2, 4, 6, 8}},
        ProgressCase{"locations11And12",
                     {{"track11", 1}, {"track12", 1}},
                     {0, 1, 1, 1, 1},
                     {},
                     {1, 11, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarageStartup, AJeepOpenedByLocation4StaysOpenAtLaterStarts) {
    store->setInt("track4", 1);
    enterGarage();
    EXPECT_EQ(store->getInt("car3open"), 1);
    // Leaves the garage for another scene so that the second entry is a real new start. Index 2 is
    // the third jeep.
    loadScene("menu");
    EXPECT_EQ(enterGarage().carLocked[2], 0);
}

TEST_F(GarageStartup, ArrivingFromARaceOpensTheJeepScreenOnce) {
    // With 1 stored, the garage starts on the jeep screen without passing through home. The jeep
    // screen resets the key at once, so the following start is an ordinary one.
    store->setInt("scene", 1);
    loadScene("garage");
    EXPECT_EQ(garage().scene, 1);
    EXPECT_EQ(store->getInt("scene"), 0); // the jeep screen's first pass
    // The jeep screen answers: the right arrow shows the next jeep.
    click(garage_ui::right);
    EXPECT_EQ(garage().carIndex, 1);
}

TEST_F(GarageStartup, TheFreeRideMessageNeverHidesTheJeepScreenOnArrival) {
    store->setInt("scene", 1);
    auto& scenes = host().scenes();
    // The garage as designed, but with the free-ride message raised in the scene data.
    auto text = eng::Assets::readText("scenes/garage.json");
    ASSERT_TRUE(text);
    std::string json = *text;
    auto at = json.find("\"isFreerideOpen\": false");
    // If the scene's text ever changes, the test stops here; otherwise it would go on with an
    // unaltered scene and prove nothing.
    ASSERT_NE(at, std::string::npos);
    // 23 is the length of the text searched for, quotes included, so the value is replaced whole
    // and the JSON stays valid.
    json.replace(at, 23, "\"isFreerideOpen\": true");
    scenes.addInlineScene("garageWithMessage", json);
    loadScene("garageWithMessage");
    EXPECT_FALSE(garage().isFreerideOpen);
    // A message still in front would swallow this tap, so the changed index shows that the jeep
    // screen really responds.
    click(garage_ui::right);
    EXPECT_EQ(garage().carIndex, 1);
}

TEST_F(GarageStartup, ShowsTheDesignersJeepNotTheOneChosenLastTime) {
    // Index 3 would be carJeep4, so that model must be absent and the scene's own index 0 must
    // win.
    store->setInt("carIndex", 3);
    changeCarScript& g = enterGarage();
    EXPECT_EQ(g.carIndex, 0);
    ASSERT_TRUE(g.currentVhicle);
    EXPECT_EQ(g.currentVhicle->name(), "carJeep1");
    EXPECT_EQ(find("carJeep4"), nullptr);
}

TEST_F(GarageStartup, TheJeepStandsOnTheGarageObject) {
    changeCarScript& g = enterGarage();
    ASSERT_TRUE(g.currentVhicle);
    eng::Vec3 d = g.currentVhicle->transform().position() - g.transform().position();
    EXPECT_LT(d.magnitude(), 1e-4f);
}

// Stored values no version of the game writes read as the first choice.
struct LanguageCase {
    // Value put into the store before the garage starts.
    int stored;
    int shown;
    bool warned;
};

class StoredLanguage : public FlowFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StoredLanguage, OutOfRangeReadsAsTheFirstLanguageAndStaysStored) {
    const LanguageCase& c = GetParam();
    store->setInt("language", c.stored);
    // Has to exist before the garage starts, since the warning is logged while the stored value is
    // read.
    eng::LogCapture log;
    changeCarScript& g = enterGarage();
    EXPECT_EQ(g.language, c.shown);
    // The shared reader must agree with the garage about a bad value, and neither may correct the
    // store.
    EXPECT_EQ(storedLanguage(engine()), c.shown);
    EXPECT_EQ(store->getInt("language"), c.stored);
    EXPECT_EQ(log.contains(eng::LogLevel::Warning, "stored language"), c.warned);
}

// Valid languages are 0 and 1; 2 and -1 are the nearest values outside on either side.
INSTANTIATE_TEST_SUITE_P(Values, StoredLanguage,
                         ::testing::Values(LanguageCase{0, 0, false}, LanguageCase{1, 1, false},
                                           LanguageCase{2, 0, true}, LanguageCase{-1, 0, true},
                                           LanguageCase{1000, 0, true}));

TEST_F(GarageStartup, AStoredCarIndexWithoutAJeepReadsAsTheFirstJeep) {
    eng::LogCapture log;
    // 4 is the last of the five jeeps and must be returned as it is; 5 is the first index past the
    // end.
    store->setInt("carIndex", 4);
    EXPECT_EQ(storedCarIndex(engine()), 4);
    for (int bad : {5, -1, 99}) {
        store->setInt("carIndex", bad);
        EXPECT_EQ(storedCarIndex(engine()), 0) << bad;
        EXPECT_EQ(store->getInt("carIndex"), bad);
    }
    // The index 5 was read once, so exactly one warning may name it.
    EXPECT_EQ(
        log.count(eng::LogLevel::Warning, "stored carIndex 5 names no jeep; taking the first jeep"),
        1);
}

TEST_F(GarageStartup, ADesignerJeepIndexWithoutAJeepShowsTheFirstJeep) {
    auto text = eng::Assets::readText("scenes/garage.json");
    ASSERT_TRUE(text);
    std::string json = *text;
    auto at = json.find("\"carIndex\": 0");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of the text being replaced, from the opening quote to the 0. Index 7 lies
    // past the last jeep.
    json.replace(at, 13, "\"carIndex\": 7");
    host().scenes().addInlineScene("garageBadJeep", json);
    eng::LogCapture log;
    loadScene("garageBadJeep");
    EXPECT_EQ(garage().carIndex, 0);
    ASSERT_TRUE(garage().currentVhicle);
    EXPECT_EQ(garage().currentVhicle->name(), "carJeep1");
    EXPECT_EQ(log.count(eng::LogLevel::Warning,
                        "garage: jeep index 7 names no jeep; showing the first jeep"),
              1);
}

} // namespace
} // namespace offroad::testing
