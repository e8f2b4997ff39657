// Guidance on the track: the start-gate hint, the low-range hint in mud, the arrow
// back to the track; and the HUD's speed and damage readouts, and free ride's.
#include "game/locations/location_builder.h"
#include "game/race/free_ride_readout.h"
#include "game/race/race_gauges.h"
#include "game/race/race_hints.h"
#include "game/race_fixture.h"
#include "platform/gui/ui_text.h"

namespace offroad::testing {
namespace {

class RaceHintsTest : public RaceFixture {
protected:
    RaceHints& hints() { return *find("mainSceneObject")->getComponent<RaceHints>(); }
    std::string hintText(const std::string& hint) {
        return find(hint + "/Text")->getComponent<eng::UiText>()->text;
    }
    void putJeep(eng::Vec3 p, float yaw = 0) {
        jeep().transform().setPosition(p);
        jeep().transform().setRotation(eng::Quat::euler(0, yaw, 0));
        step();
    }
};

// The test ground's start gate is 5 m ahead of the spawn, the way on along +z.
TEST_F(RaceHintsTest, StartGateHintShowsPastTheGateUntilTheJeepGoesThrough) {
    store->setInt("language", 1);
    loadRace();
    EXPECT_EQ(hintText("StartGateHint"), "Проедьте через ворота старта");
    runUntilSceneTime(3);
    putJeep({0, 1, 45});
    EXPECT_FALSE(hints().showsStartGate) << "not during the countdown";
    putJeep({0, 1, 0});
    runUntilSceneTime(5.5f);
    struct Case {
        float z, x;
        bool shows;
    };
    // 30 m past the gate is z = 35; sideways does not count as past.
    for (const Case c : {Case{20, 0, false}, Case{34.5f, 0, false}, Case{34.5f, 40, false},
                         Case{36, 0, true}, Case{10, 0, true} /* stays once shown */}) {
        putJeep({c.x, 1, c.z});
        EXPECT_EQ(hints().showsStartGate, c.shows) << "at z " << c.z << ", x " << c.x;
        EXPECT_EQ(active("StartGateHint"), c.shows);
    }
    car().isStart = true;
    step();
    EXPECT_FALSE(hints().showsStartGate) << "through the gate";
    EXPECT_FALSE(active("StartGateHint"));
}

// The real jeep against a wall in a mud zone, gas held: crawling in high range.
TEST_F(RaceHintsTest, LowRangeHintAfterTwoSecondsOfCrawlingInMud) {
    store->setInt("carIndex", 0);
    store->setInt("isButtons", 1);
    loadRace(eng::Json::parse(R"([
        {"name": "Mud", "tag": "mud", "position": [0, 1, 0], "components": [
            {"class": "BoxCollider", "fields": {"isTrigger": true, "size": [20, 6, 20]}}]},
        {"name": "Wall", "position": [0, 1, 4], "components": [
            {"class": "BoxCollider", "fields": {"size": [10, 3, 1]}}]}])"));
    EXPECT_EQ(hintText("LowRangeHint"), "Low range helps in mud");
    eng::Input::of(engine())->overrideAxis("Vertical", 1);
    runUntilSceneTime(5.5f); // control from 4 s: 1.5 s of crawling
    EXPECT_GT(vehicle().throttle(), 0.5f);
    EXPECT_LT(std::fabs(vehicle().speedKmh()), 6.0f);
    EXPECT_FALSE(hints().showsLowRange);
    runUntilSceneTime(6.3f);
    EXPECT_TRUE(hints().showsLowRange);
    EXPECT_TRUE(active("LowRangeHint"));
    race().LeaverShift();
    step();
    EXPECT_FALSE(hints().showsLowRange) << "low range engaged";
    runUntilSceneTime(9);
    EXPECT_FALSE(hints().showsLowRange) << "and it stays away in low range";
    race().LeaverShift();
    runUntilSceneTime(10);
    EXPECT_FALSE(hints().showsLowRange) << "the crawl is counted afresh";
    runUntilSceneTime(11.5f);
    EXPECT_TRUE(hints().showsLowRange);

    // Out of the mud, against the same kind of wall: no hint.
    loadRace(eng::Json::parse(R"([
        {"name": "Wall", "position": [0, 1, 4], "components": [
            {"class": "BoxCollider", "fields": {"size": [10, 3, 1]}}]}])"));
    eng::Input::of(engine())->overrideAxis("Vertical", 1);
    runUntilSceneTime(9);
    EXPECT_FALSE(hints().showsLowRange);
}

// A small generated location: its track is what the arrow leads back to.
TEST_F(RaceHintsTest, ArrowPointsBackToTheTrackFromFortyMetresOff) {
    host().scenes().addInlineScene("small", R"({"objects": [
        {"name": "Location", "components": [{"class": "LocationBuilder", "fields": {
            "seed": 5, "resolution": 65, "size": 240, "hillHeight": 0, "routeLength": 160,
            "winding": 0, "mudZones": 0, "trees": 0, "rocks": 0, "spawnPoint": "PlayerSpawn"}}]},
        {"name": "PlayerSpawn"},
        {"prefab": "Race/raceCamera"},
        {"prefab": "Race/raceHud", "components": [{"class": "mainSceneScript", "fields": {
            "timeToWin": 60, "nextTrack": "track2", "playerResps": ["PlayerSpawn"],
            "camera": "MainCamera"}}]}]})");
    engine().loadScene("small");
    step();
    const auto& route = engine().findComponent<LocationBuilder>()->location().route;
    ASSERT_GT(route.size(), 40u);
    // Off the middle of the track, square to it.
    const eng::Vec3 p = route[route.size() / 2];
    const eng::Vec3 along = (route[route.size() / 2 + 1] - p).normalized();
    const eng::Vec3 side{along.z, 0, -along.x};
    for (float off : {10.0f, 39.0f, 41.0f, 80.0f}) {
        putJeep(p + side * off);
        EXPECT_NEAR(hints().trackDistance, off, 1.0f);
        EXPECT_EQ(hints().showsTrackArrow, off > 40) << off << " m off";
        EXPECT_EQ(active("TrackArrow"), off > 40);
    }
    // Facing the track the arrow points up the screen; facing along the track with
    // it on the left, the arrow points left.
    const float toTrack = std::atan2(-side.x, -side.z) * eng::kRad2Deg;
    putJeep(p + side * 60, toTrack);
    const auto arrowUp = [&] {
        return find("TrackArrow")->transform().rotation() * eng::Vec3::up();
    };
    EXPECT_NEAR(arrowUp().y, 1, 0.02f);
    putJeep(p + side * 60, toTrack + 90);
    EXPECT_NEAR(arrowUp().x, -1, 0.02f);

    car().isAlife = false;
    step();
    EXPECT_FALSE(hints().showsTrackArrow) << "no guidance once the race is over";
}

TEST(RaceGaugesTest, DamageBarFromTheSmokeAndWreckThresholds) {
    RaceGauges g;
    struct Case {
        float hitPoints, share;
        eng::Color color;
    };
    const Case cases[] = {
        {1000, 1, g.whole},       {600, 0.6f, eng::lerp(g.worn, g.whole, 0.5f)},
        {200, 0.2f, g.worn}, // the last whole point before smoking
        {199, 0.199f, g.smoking}, {10, 0.01f, g.smoking},
        {-1, 0, g.smoking}, // wrecked: an empty bar
    };
    for (const Case& c : cases) {
        g.measure(c.hitPoints, 1000);
        EXPECT_NEAR(g.damageShare, c.share, 1e-4f) << c.hitPoints;
        EXPECT_NEAR(g.damageColor.r, c.color.r, 1e-4f) << c.hitPoints;
        EXPECT_NEAR(g.damageColor.g, c.color.g, 1e-4f) << c.hitPoints;
    }
}

TEST_F(RaceHintsTest, SpeedAndDamageShowWhileDriving) {
    store->setInt("carIndex", 0);
    loadRace();
    bakeAlphabet(16, true);
    eng::Input::of(engine())->overrideAxis("Vertical", 1);
    runUntilSceneTime(7);
    const RaceGauges& g = *find("HUD")->getComponent<RaceGauges>();
    EXPECT_GT(g.shownSpeed, 10) << "three seconds of gas";
    EXPECT_EQ(g.shownSpeed, static_cast<int>(std::lround(vehicle().speedKmh())));
    // ("/" is not among the letters the fixture reads back.)
    EXPECT_EQ(textDrawn(16, true), std::to_string(g.shownSpeed) + "km?h");
    car().hitPoints = 150;
    step();
    EXPECT_NEAR(g.damageShare, 0.15f, 1e-4f);
    car().isFinish = true;
    step(2);
    EXPECT_EQ(textDrawn(16, true), "") << "gone with the pedals once the race is over";
}

TEST_F(RaceHintsTest, FreeRideShowsTimeDrivenAndMoneyInsteadOfTheClock) {
    eng::Json scene = eng::Json::parse(*eng::Assets::readText("scenes/racetest.json"));
    for (auto& o : scene["objects"])
        if (o.value("prefab", "") == "Race/raceHud")
            o["components"].push_back(eng::Json::parse(R"({"class": "FreeRideReadout",
                "fields": {"drivenText": ["Driven", "В пути"], "earnedText": ["Earned", "Заработано"]}})"));
    host().scenes().addInlineScene("free", scene.dump());
    engine().loadScene("free");
    step();
    EXPECT_FALSE(active("ClockPanel"));
    EXPECT_TRUE(active("FreeRidePanel"));
    runUntilSceneTime(6.5f);
    putJeep({0, 1, 60});
    EXPECT_FALSE(hints().showsStartGate) << "no clock waits for the gate";
    auto text = [&](const char* name) { return find(name)->getComponent<eng::UiText>()->text; };
    EXPECT_EQ(text("FreeRidePanel/DrivenText"), "Driven 0:02");
    EXPECT_EQ(text("FreeRidePanel/EarnedText"), "Earned 0");
    race().playerMoney = 250;
    car().isStart = true;
    step(2);
    EXPECT_EQ(text("FreeRidePanel/EarnedText"), "Earned 250");
    EXPECT_NE(text("TimeToWin"), "60") << "the controller still writes the clock";
    EXPECT_EQ(FreeRideReadout::minutesAndSeconds(3725.9f), "62:05");
}

} // namespace
} // namespace offroad::testing
