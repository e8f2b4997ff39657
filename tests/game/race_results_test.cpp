// Results of a won race: stars from the share of the time limit left, the best
// time and stars per location, kept only when beaten, on the win panel and in the
// garage, and through a restart of the game.
#include "game/flow/change_car_script.h"
#include "game/race/general_number.h"
#include "game/race/race_results.h"
#include "game/race/win_panel.h"
#include "game/race_fixture.h"
#include "platform/gui/ui_image.h"
#include "platform/gui/ui_text.h"

#include <filesystem>

namespace offroad::testing {
namespace {

TEST(RaceStars, FromTheShareOfTheTimeLimitLeft) {
    struct Case {
        float left, limit;
        int stars;
    };
    const Case cases[] = {
        {0, 75, 1},      // finished as the clock reached zero
        {7.4f, 75, 1},   // just under a tenth left
        {7.5f, 75, 2},   // a tenth
        {28.8f, 210, 2}, // the route autopilot on location 10 (181.2 s of 210)
        {19.3f, 75, 2},  // the route autopilot on location 1 (55.7 s of 75)
        {22.49f, 75, 2}, // just under three tenths
        {22.5f, 75, 3},  // three tenths
        {60, 75, 3},     // far ahead
        {0, 0, 1},       // a location without a limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(starsFor(c.left, c.limit), c.stars) << c.left << " s left of " << c.limit;
}

TEST(RaceStars, LocationNumbersOfSceneNames) {
    const std::pair<const char*, int> cases[] = {
        {"1", 1}, {"10", 10},  {"7", 7},  {"11", 0},        {"0", 0},  {"01", 0},
        {"", 0},  {"race", 0}, {"2a", 0}, {"landscape", 0}, {"-3", 0}, {"garage", 0}};
    for (const auto& [name, n] : cases)
        EXPECT_EQ(locationNumber(name), n) << '"' << name << '"';
}

TEST(RaceStars, ABestIsStoredOnlyWhenBeaten) {
    TableStore store;
    struct Win {
        float time;
        int stars;
        float best;    // shown after this win
        bool newBest;  // a stored best was beaten
        int bestStars; // stored after this win
    };
    const Win wins[] = {
        {60.5f, 2, 60.5f, false, 2}, // the first win sets the best, beats none
        {62.0f, 1, 60.5f, false, 2}, // slower: nothing stored
        {60.5f, 2, 60.5f, false, 2}, // as fast: not a new best
        {50.25f, 3, 50.25f, true, 3}, {55.0f, 2, 50.25f, false, 3},
    };
    for (const Win& w : wins) {
        SCOPED_TRACE(w.time);
        const int commitsBefore = store.commits;
        const RaceRecord r = recordWin(store, 3, w.time, w.stars);
        EXPECT_EQ(r.bestTime, w.best);
        EXPECT_EQ(r.newBest, w.newBest);
        EXPECT_EQ(r.bestStars, w.bestStars);
        EXPECT_TRUE(store.isFloat("best3"));
        EXPECT_EQ(store.getFloat("best3"), w.best);
        EXPECT_EQ(store.getInt("stars3"), w.bestStars);
        EXPECT_EQ(store.commits, commitsBefore);
    }
    EXPECT_EQ(store.values.size(), 2u) << "two keys of location 3, nothing else";

    TableStore other;
    const RaceRecord free = recordWin(other, 0, 40, 3);
    EXPECT_EQ(free.bestTime, 40.0f);
    EXPECT_TRUE(other.values.empty()) << "a scene that is no location stores nothing";
}

class WinPanelTest : public RaceFixture {
protected:
    // Location 1's race objects on the flat test ground, named as location 1.
    void loadLocation1() {
        eng::Json scene = eng::Json::parse(*eng::Assets::readText("scenes/racetest.json"));
        host().scenes().addInlineScene("1", scene.dump());
        engine().loadScene("1");
        step();
    }
    // Into the start zone, `seconds` of race, into the finish zone.
    void winAfter(float seconds) {
        car().isStart = true;
        step();
        const float until = engine().time().time + seconds;
        while (engine().time().time < until)
            step();
        car().isFinish = true;
        step(2);
        ASSERT_TRUE(race().isWin);
    }
    WinPanel& panel() { return *find("mainSceneObject")->getComponent<WinPanel>(); }
    std::string uiText(const std::string& path) {
        return find(path)->getComponent<eng::UiText>()->text;
    }
    int litStars() {
        int n = 0;
        for (int i = 1; i <= 3; ++i)
            n += find("WinMenu/Stars/Star" + std::to_string(i))
                     ->getComponent<eng::UiImage>()
                     ->texture() == panel().starOn.texture.get();
        return n;
    }
};

TEST_F(WinPanelTest, ShowsTheTimeTheBestAndANewBest) {
    loadLocation1();
    race().timeToWin = 20;
    winAfter(5);
    const float first = panel().finishTime;
    EXPECT_NEAR(first, 5, 0.05f);
    EXPECT_EQ(first, race().timeToWin - race().gameTime) << "as the clock counted it";
    EXPECT_EQ(uiText("WinMenu/FinishTimeText"), "Time " + generalNumber(first));
    EXPECT_EQ(uiText("WinMenu/BestTimeText"), "Best " + generalNumber(first));
    EXPECT_EQ(uiText("WinMenu/NewBestText"), "") << "no best before to beat";
    EXPECT_EQ(litStars(), 3);
    EXPECT_EQ(store->getFloat("best1"), first);
    EXPECT_EQ(store->getInt("stars1"), 3);

    // Slower: the best stays, two stars this time, three still stored.
    store->setInt("language", 1);
    engine().loadScene("1");
    step();
    race().timeToWin = 20;
    winAfter(18.5f);
    const float slow = panel().finishTime;
    EXPECT_EQ(uiText("WinMenu/FinishTimeText"), "Время " + generalNumber(slow));
    EXPECT_EQ(uiText("WinMenu/BestTimeText"), "Рекорд " + generalNumber(first));
    EXPECT_EQ(uiText("WinMenu/NewBestText"), "");
    EXPECT_EQ(litStars(), 1);
    EXPECT_EQ(store->getFloat("best1"), first);
    EXPECT_EQ(store->getInt("stars1"), 3);

    store->setInt("language", 0);
    engine().loadScene("1");
    step();
    race().timeToWin = 20;
    winAfter(2);
    const float fast = panel().finishTime;
    EXPECT_LT(fast, first);
    EXPECT_EQ(uiText("WinMenu/BestTimeText"), "Best " + generalNumber(fast));
    EXPECT_EQ(uiText("WinMenu/NewBestText"), "New best!");
    EXPECT_EQ(store->getFloat("best1"), fast);
}

TEST_F(WinPanelTest, NextShowsOnlyForALocationTheBuildHas) {
    struct Case {
        const char* nextTrack;
        const char* nextScene;
    };
    for (const Case c : {Case{"track2", "2"}, Case{"track11", ""}, Case{"track12", ""}}) {
        SCOPED_TRACE(c.nextTrack);
        loadLocation1();
        race().nextTrack = c.nextTrack;
        winAfter(1);
        EXPECT_EQ(panel().nextScene, c.nextScene);
        EXPECT_EQ(active("WinMenu/NextButton"), *c.nextScene != 0);
    }
    loadLocation1();
    winAfter(1);
    host().scenes().addInlineScene("2", R"({"objects": []})");
    panel().OnNextClick();
    step();
    EXPECT_EQ(engine().sceneName(), "2");
    EXPECT_EQ(store->getInt("locationIndex"), 2) << "as the garage's location 2 button";
}

// The best and the stars are on disk: a new run of the game finds them, and its
// garage shows the stars on the location's button.
TEST(RaceResultsOnDisk, SurviveARestartOfTheGame) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("offroad-results-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    HostOptions o;
    o.headless = true;
    o.storePath = (dir / "store.db").string();
    o.seedGiven = true;
    // One race of location 1 (the flat test ground) won after `seconds`; the store's best after it.
    auto play = [&](float seconds) {
        GameHost host(o);
        eng::Json scene = eng::Json::parse(*eng::Assets::readText("scenes/racetest.json"));
        host.scenes().addInlineScene("1", scene.dump());
        host.engine().loadScene("1");
        host.frame(1.0f / 60);
        auto& race = *host.engine().find("mainSceneObject")->getComponent<mainSceneScript>();
        auto& car = *race.currentVhicle->getComponent<CarControl>();
        car.isStart = true;
        for (float t = 0; t < seconds; t += 1.0f / 60)
            host.frame(1.0f / 60);
        car.isFinish = true;
        host.frame(1.0f / 60);
        host.frame(1.0f / 60);
        EXPECT_TRUE(race.isWin);
        return host.engine().store().getFloat("best1");
    };
    const float first = play(20);
    EXPECT_NEAR(first, 20, 0.1f);
    EXPECT_EQ(play(40), first) << "a slower race leaves the best";
    const float second = play(10);
    EXPECT_NEAR(second, 10, 0.1f);

    GameHost garage(o);
    garage.engine().loadScene("garage");
    garage.frame(1.0f / 60);
    EXPECT_EQ(garage.engine().store().getFloat("best1"), second);
    EXPECT_EQ(garage.engine().store().getInt("stars1"), 3) << "10 s of the test ground's 60";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
} // namespace offroad::testing
