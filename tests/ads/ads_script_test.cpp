/*
 * Runs AdsScript in a small game of three scenes and checks what it asks of the advert network:
 * the order of its set-up, the scenes that get a banner, rewarded videos, skipping, and one
 * service across scene loads. Tests on the fixture call startMenu first, because it sets ads and
 * network. They then pass game time with stepSeconds, measured from the network's own settings,
 * and compare its recorded calls and counters. The banner's size is checked without a scene.
 */
#include "ads/ads_script.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "support/scene_fixture.h"

#include <algorithm>

using namespace offroad;
using namespace offroad::testing;
using eng::ads::Advertisement;

namespace {

// A menu with the advert service, and plain scenes to move between.
class AdsFixture : public SceneFixture {
protected:
    AdsFixture() {
        // The order gives the scene numbers used in ScenesShowBanner and loadedLevel: menu 0,
        // garage 1, race 2.
        engine().setBuildList({"menu", "garage", "race"});
        host().scenes().addInlineScene("garage", R"({"objects": [{"name": "Garage"}]})");
        host().scenes().addInlineScene("race", R"({"objects": [{"name": "Race"}]})");
    }
    // The text of banners goes into the JSON as it stands, so it must be a whole array such as
    // "[0, 1]".
    void startMenu(const std::string& banners) {
        loadInline(R"({"objects": [{"name": "AdsManager", "components": [{"class": "AdsScript",
                      "fields": {"gameId": "1234567", "ScenesShowBanner": )" +
                       banners + R"(}}]}]})",
                   "menu");
        ads = engine().findIncludingInactive("AdsManager")->getComponent<AdsScript>();
        network = Advertisement::of(engine());
    }
    void load(const std::string& scene) {
        engine().loadScene(scene);
        // The step lets the requested scene become current before the test goes on.
        step(1);
    }
    // Each call becomes its name, then a space and the argument if there is one, as in "showBanner
    // banner".
    std::vector<std::string> callNames() const {
        std::vector<std::string> out;
        for (auto& c : network->calls())
            out.push_back(c.what + (c.argument.empty() ? "" : " " + c.argument));
        return out;
    }
    AdsScript* ads = nullptr;
    Advertisement* network = nullptr;
};

} // namespace

TEST_F(AdsFixture, SetsUpInOrderAndShowsTheBannerOnceReady) {
    startMenu("[0, 1]");
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"addListener", "initialize 1234567 test"}));
    EXPECT_FALSE(network->bannerVisible());
    stepSeconds(network->settings.readyDelay + 0.6f);
    // Comparing the whole list checks the order and also that no other call was made.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"addListener", "initialize 1234567 test",
                                                     "setBannerPosition 0", "showBanner banner"}));
    EXPECT_TRUE(network->bannerVisible());
    EXPECT_EQ(network->bannerPosition(), eng::ads::BannerPosition::TopCenter);
}

TEST_F(AdsFixture, BannerOnlyInListedScenesTwiceWhenListedTwiceNeverHidden) {
    // Garage is listed twice and the other two scenes not at all, so the count goes from 0 to 2 in
    // the garage and stays there in the race.
    startMenu("[1, 1]");
    stepSeconds(network->settings.readyDelay + 0.6f);
    EXPECT_EQ(network->bannerShowCount(), 0) << "the menu (0) is not listed";
    load("garage");
    stepSeconds(0.6f);
    EXPECT_EQ(network->bannerShowCount(), 2);
    load("race");
    stepSeconds(1.0f);
    EXPECT_EQ(network->bannerShowCount(), 2);
    EXPECT_TRUE(network->bannerVisible()) << "the service never hides the banner";
    EXPECT_EQ(engine().findIncludingInactive("AdsManager")->getComponent<AdsScript>(), ads)
        << "the service survives every load";
    EXPECT_EQ(ads->loadedLevel, 2);
}

TEST_F(AdsFixture, RoutinesStartedBeforeReadyJudgeByTheSceneCurrentWhenReady) {
    struct Case {
        // The first case has the menu's routine and three more, all ending in the listed garage:
        // four shows. The second has three routines but ends in the race, which is not listed:
        // none.
        std::vector<std::string> loads;
        int expectedShows;
    };
    // The menu's routine plus one per load all wait; when the placement is ready
    // each looks at the scene current then.
    const Case cases[] = {
        {{"garage", "race", "garage"}, 4},
        {{"garage", "race"}, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.loads.size());
        // A fresh host keeps the first case's surviving service and counts out of the second. The
        // constructor's set-up belonged to the old host and is repeated; ads and network are stale
        // until startMenu sets them again.
        host_ = std::make_unique<GameHost>(host().options());
        engine().setBuildList({"menu", "garage", "race"});
        host().scenes().addInlineScene("garage", R"({"objects": []})");
        host().scenes().addInlineScene("race", R"({"objects": []})");
        startMenu("[1]");
        for (auto& s : c.loads)
            load(s);
        stepSeconds(network->settings.readyDelay + 1.0f);
        EXPECT_EQ(network->bannerShowCount(), c.expectedShows);
        // Waiting on shows that no routine keeps asking after its first answer.
        stepSeconds(2.0f);
        EXPECT_EQ(network->bannerShowCount(), c.expectedShows)
            << "each routine ends after its walk";
    }
}

TEST_F(AdsFixture, AFailedShowWritesTheWarning) {
    startMenu("[]");
    // Capturing starts after the menu is up, so the counts below hold only the two failed shows.
    eng::LogCapture log;
    ads->ShowRewardedVideo(0); // not ready yet: the network fails it at once
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "The ad did not finish due to an error."));
    network->show("noSuchPlacement");
    // One warning from the video that was not ready and one from the unknown placement.
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "The ad did not finish due to an error."), 2);
}

TEST_F(AdsFixture, RewardedVideoRecordsItsTypeAndOutlivesASceneLoad) {
    startMenu("[]");
    stepSeconds(network->settings.readyDelay + 0.1f);
    eng::LogCapture log;
    // The 7 is just a recognisable number, to show that the type passed in is the one recorded.
    ads->ShowRewardedVideo(7);
    EXPECT_EQ(ads->rewardedType, 7);
    EXPECT_TRUE(network->advertShowing());
    EXPECT_EQ(network->advertPlacement(), "rewardedVideo");
    // The game underneath goes on: a load right after the request happens.
    load("race");
    EXPECT_EQ(engine().sceneName(), "race");
    EXPECT_TRUE(network->advertShowing());
    // Paused games still see the advert end: it runs on real time.
    engine().time().timeScale = 0;
    stepSeconds(network->settings.advertLength);
    EXPECT_FALSE(network->advertShowing());
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "did not finish"), 0);
}

TEST_F(AdsFixture, SkipOnlyAfterTheFirstSeconds) {
    startMenu("[]");
    stepSeconds(network->settings.readyDelay + 0.1f);
    // Without an argument the network picks the "video" placement.
    network->show();
    EXPECT_EQ(network->advertPlacement(), "video");
    network->skip();
    EXPECT_TRUE(network->advertShowing()) << "no skip button yet";
    stepSeconds(network->settings.skipAfter + 0.1f);
    network->skip();
    EXPECT_FALSE(network->advertShowing());
}

TEST_F(AdsFixture, TheOverlaysSkipButtonAnswersAClickAfterTheFirstSeconds) {
    startMenu("[]");
    stepSeconds(network->settings.readyDelay + 0.1f);
    network->show("rewardedVideo");
    eng::Input* input = eng::Input::of(engine());
    ASSERT_NE(input, nullptr);
    // Press and release get a step each, so that the game sees both. The place is worked out from
    // the screen's size, 110 pixels from the right edge and 50 from the bottom.
    auto clickSkip = [&] {
        // The skip button sits at the bottom right of the screen.
        input->setMousePosition({static_cast<float>(host().screenWidth() - 110),
                                 static_cast<float>(host().screenHeight() - 50)});
        input->setMouseButton(0, true);
        step(1);
        input->setMouseButton(0, false);
        step(1);
    };
    clickSkip();
    EXPECT_TRUE(network->advertShowing()) << "no skip button in the first seconds";
    // The early click has already used two steps, so skipAfter alone brings the advert past the
    // mark.
    stepSeconds(network->settings.skipAfter);
    clickSkip();
    EXPECT_FALSE(network->advertShowing());
}

// The scale is dpi / 160 but at least 1. At 480 dpi it is 3, so 320 x 50 becomes 960 x 150,
// centred at (2340 - 960) / 2 = 690; at 96 dpi 0.6 is raised to 1. On the 600-pixel screen only
// the width is cut, the height stays 150.
TEST(BannerSize, AStandardPhoneBannerScaledWithTheScreensDensity) {
    struct Case {
        float width, dpi;
        eng::Rect banner;
    } cases[] = {
        {1280, 96, {480, 0, 320, 50}},   // a desktop screen: never under 320 x 50 pixels
        {1280, 160, {480, 0, 320, 50}},  // one pixel a dp
        {2340, 480, {690, 0, 960, 150}}, // three
        {600, 480, {0, 0, 600, 150}},    // never wider than the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " px at " + std::to_string(c.dpi) + " dpi");
        const eng::Rect r = eng::ads::bannerRect(c.width, c.dpi);
        EXPECT_FLOAT_EQ(r.x, c.banner.x);
        EXPECT_FLOAT_EQ(r.y, c.banner.y);
        EXPECT_FLOAT_EQ(r.width, c.banner.width);
        EXPECT_FLOAT_EQ(r.height, c.banner.height);
    }
}

TEST_F(AdsFixture, OneServiceForTheWholeRunHoweverOftenTheMenuLoads) {
    const std::string menu = R"({"objects": [{"name": "AdsManager", "components": [
        {"class": "AdsScript", "fields": {"gameId": "1234567", "ScenesShowBanner": [1]}}]}]})";
    startMenu("[1]");
    // With startMenu the menu is loaded six times, each time with an AdsManager of its own; the
    // checks below want one service, the first, and one listener.
    for (int visit = 0; visit < 5; ++visit) {
        load("garage");
        loadInline(menu, "menu");
    }
    load("garage");
    stepSeconds(network->settings.readyDelay + 0.6f);
    EXPECT_EQ(engine().findComponents<AdsScript>(true).size(), 1u);
    EXPECT_EQ(engine().findComponents<AdsScript>(true).front(), ads) << "the first one stays";
    auto names = callNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "addListener"), 1)
        << "one listener, not one per menu visit";
}
