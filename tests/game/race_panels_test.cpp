// The race's panels and ways out: pause, try again, the win panel, the adverts
// asked for on the way out, and what the store carries to the next scene.
#include "game/race_fixture.h"

#include "game/flow/change_car_script.h"

#include "platform/core/log.h"
#include "platform/gui/scene_ui.h"
#include "platform/packages/ads/advertisement.h"

namespace offroad::testing {
namespace {

class RacePanels : public RaceFixture {
protected:
    int rewardedVideoShows() const {
        int n = 0;
        for (const auto& c : eng::ads::Advertisement::of(host_->engine())->calls())
            if (c.what == "show" && c.argument == "rewardedVideo") ++n;
        return n;
    }
    void pause() {
        race().OnPauseClick();
        step();
    }
};

TEST_F(RacePanels, PauseHoldsTimeAndShowsThePanelUntilPressedAgain) {
    loadRace();
    runUntilSceneTime(6);
    pause();
    EXPECT_TRUE(race().isPaused);
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    EXPECT_EQ(textDrawn(race_fonts::title, true), "Pause");
    EXPECT_EQ(textDrawn(race_fonts::buttons, true), "RestartGarage");
    race().OnPauseClick();
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    step();
    EXPECT_EQ(textDrawn(race_fonts::title, true), "");
    EXPECT_EQ(engine().time().timeScale, 1.0f);
}

TEST_F(RacePanels, TextsFollowTheStoredLanguage) {
    store->setInt("language", 1);
    loadRace();
    pause();
    EXPECT_EQ(textDrawn(race_fonts::title, true), "Пауза");
    EXPECT_EQ(textDrawn(race_fonts::buttons, true), "ЗановоГараж");
}

TEST_F(RacePanels, AfterGameOverPauseAndCameraAreRefusedButTheLeverWorks) {
    struct Case {
        const char* name;
        bool win; // else lost on time
    };
    for (const Case c : {Case{"won", true}, Case{"lost", false}}) {
        SCOPED_TRACE(c.name);
        loadRace();
        if (c.win) {
            car().isFinish = true;
        } else {
            race().timeToWin = 0;
            car().isStart = true;
        }
        step(2);
        ASSERT_TRUE(race().isGameOver);
        race().OnPauseClick();
        step();
        EXPECT_FALSE(race().isPaused);
        EXPECT_NE(engine().time().timeScale, 0.0f);
        race().ChangeCamera();
        EXPECT_EQ(race().cameraIndex, 0);
        EXPECT_TRUE(rig().enabled());
        race().LeaverShift();
        EXPECT_TRUE(race().isLow);
        EXPECT_EQ(vehicle().lowRangeMultiplier, 2.0f);
    }
}

TEST_F(RacePanels, AWreckShowsTryAgainOverThePausePanelAndPauseStillWorks) {
    loadRace();
    car().isAlife = false;
    step();
    pause();
    EXPECT_TRUE(race().isPaused) << "a wreck does not end the race";
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    EXPECT_EQ(textDrawn(race_fonts::title, true), "PauseTryagain") << "try again drawn last";
    race().OnPauseClick();
    EXPECT_FALSE(race().isPaused);
}

// Every way out of the race, with the advert service of the menu alive.
struct ExitCase {
    const char* name;
    enum class Panel { Pause, TryAgain, Win } panel;
    bool garage;       // the garage button, else restart
    bool advert;       // a rewarded video is asked for first
    const char* scene; // where the player ends up
};

class RaceExits : public RacePanels, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(RaceExits, AdvertAndStoreOnTheWayOut) {
    const ExitCase& c = GetParam();
    loadRaceAfterMenu();
    ASSERT_NE(ads, nullptr);
    ads->rewardedType = 5;
    runUntilSceneTime(1.5f);
    switch (c.panel) {
    case ExitCase::Panel::Pause:
        pause();
        break;
    case ExitCase::Panel::TryAgain:
        car().isAlife = false;
        step();
        break;
    case ExitCase::Panel::Win:
        car().isFinish = true;
        step();
        break;
    }
    const int showsBefore = rewardedVideoShows();
    if (c.panel == ExitCase::Panel::Win)
        ASSERT_TRUE(eng::pressUiButton(engine(), *find("GarageButton")));
    else
        click(c.garage ? race_ui::garage : race_ui::restart);
    // Before the next scene: the garage sets "scene" back to 0 once it has drawn.
    const bool sceneKeySet = store->hasKey("scene") && store->getInt("scene") == 1;
    step();
    EXPECT_EQ(engine().sceneName(), c.scene);
    EXPECT_EQ(rewardedVideoShows() - showsBefore, c.advert ? 1 : 0);
    EXPECT_EQ(ads->rewardedType, c.advert ? 0 : 5);
    EXPECT_EQ(sceneKeySet, c.garage);
    if (c.garage) {
        EXPECT_EQ(find("circle/Garage")->getComponent<changeCarScript>()->scene, 1)
            << "the garage opens on its jeep screen";
    }
    if (c.panel == ExitCase::Panel::Pause) {
        EXPECT_EQ(engine().time().timeScale, 1.0f);
    }
    if (!c.garage) {
        EXPECT_FALSE(race().isPaused) << "a fresh controller";
        EXPECT_EQ(race().gameTime, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RaceExits,
    ::testing::Values(ExitCase{"PauseRestart", ExitCase::Panel::Pause, false, true, "race"},
                      ExitCase{"PauseGarage", ExitCase::Panel::Pause, true, true, "garage"},
                      ExitCase{"TryAgainRestart", ExitCase::Panel::TryAgain, false, true, "race"},
                      ExitCase{"TryAgainGarage", ExitCase::Panel::TryAgain, true, true, "garage"},
                      ExitCase{"WinGarage", ExitCase::Panel::Win, true, false, "garage"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacePanels, WithBothPanelsUpOneTapAsksForOneAdvert) {
    loadRaceAfterMenu();
    car().isAlife = false;
    pause();
    ASSERT_EQ(textDrawn(race_fonts::title, true), "PauseTryagain");
    const int before = rewardedVideoShows();
    click(race_ui::restart); // the two panels' restart buttons lie on each other
    EXPECT_EQ(rewardedVideoShows() - before, 1);
    step();
    EXPECT_EQ(engine().sceneName(), "race");
    EXPECT_EQ(engine().time().timeScale, 1.0f);
}

TEST_F(RacePanels, TryAgainRestartLeavesTheTimeScaleToTheReloadedScene) {
    loadRace();
    car().isAlife = false;
    step();
    engine().time().timeScale = 0; // held by something else (the map camera does this)
    click(race_ui::restart);
    EXPECT_EQ(engine().time().timeScale, 0.0f) << "the button leaves it alone";
    step(); // the reload
    EXPECT_EQ(engine().sceneName(), "race");
    EXPECT_EQ(engine().time().timeScale, 1.0f) << "set by the new controller's creation step";
    EXPECT_TRUE(race().currentVhicle->getComponent<CarControl>()->isAlife) << "a fresh jeep";
}

TEST_F(RacePanels, StartedWithoutTheMenuLeavesWithOneWarningAndNoAdvert) {
    eng::LogCapture log;
    loadRace();
    pause();
    click(race_ui::restart);
    EXPECT_EQ(engine().sceneName(), "race");
    EXPECT_EQ(log.count(eng::LogLevel::Warning,
                        "race: no AdsScript on 'AdsManager'; leaving without an advert"),
              1);
    EXPECT_TRUE(eng::ads::Advertisement::of(engine())->calls().empty());
}

} // namespace
} // namespace offroad::testing
