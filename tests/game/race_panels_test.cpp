// The race's panels and ways out: pause, try again, the win panel, the adverts
// asked for on the way out, and what the store carries to the next scene.
#include "game/race_fixture.h"

#include "game/flow/change_car_script.h"

#include "platform/core/log.h"
#include "platform/gui/scene_ui.h"
#include "platform/gui/ui_text.h"
#include "platform/packages/ads/advertisement.h"

namespace offroad::testing {
namespace {

// Panels are checked by the text of the last recorded frame, which has no spaces and runs labels
// of one font together in drawing order. State is read from the controller, the time scale, the
// store and the advert call log.
class RacePanels : public RaceFixture {
protected:
    // Counts over the whole call log, so tests take the difference from an earlier count.
    int rewardedVideoShows() const {
        int n = 0;
        for (const auto& c : eng::ads::Advertisement::of(host_->engine())->calls())
            if (c.what == "show" && c.argument == "rewardedVideo") ++n;
        return n;
    }
    // Toggles, so calling it on a paused race resumes it. The step draws the frame that textDrawn
    // reads.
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
    // Three button labels in one font read as one string, so this also fixes their order.
    EXPECT_EQ(textDrawn(race_fonts::buttons, true), "ResumeRestartGarage");
    // Called without a step: the time scale has to be back at once, not a frame later. It is read
    // again after a frame to see that nothing stops time anew.
    race().OnPauseClick();
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    step();
    EXPECT_EQ(textDrawn(race_fonts::title, true), "");
    EXPECT_EQ(engine().time().timeScale, 1.0f);
}

TEST_F(RacePanels, TextsFollowTheStoredLanguage) {
    // Stored before the load, so the new scene starts with it.
    store->setInt("language", 1);
    loadRace();
    pause();
    EXPECT_EQ(textDrawn(race_fonts::title, true), "Пауза");
    EXPECT_EQ(textDrawn(race_fonts::buttons, true), "ПродолжитьЗановоГараж");
}

TEST_F(RacePanels, AfterGameOverPauseAndCameraAreRefusedButTheLeverWorks) {
    struct Case {
        const char* name;
        bool win; // else lost on time
    };
    // Both endings set isGameOver, by different routes: one through the finish flag, the other
    // through a clock with no time on it.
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
        // Asks just that time is not stopped, leaving open what scale the end of a race runs at.
        EXPECT_NE(engine().time().timeScale, 0.0f);
        race().ChangeCamera();
        // Still the starting index: the refused press must not count, nor switch the rig off.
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
    // Both titles use the same font, so they come back as one string, and its order tells which
    // panel lies on top.
    EXPECT_EQ(textDrawn(race_fonts::title, true), "PauseTryagain") << "try again drawn last";
    race().OnPauseClick();
    EXPECT_FALSE(race().isPaused);
}

// Every way out of the race, with the advert service of the menu alive.
struct ExitCase {
    const char* name;
    enum class Panel { Pause, TryAgain, Win } panel;
    bool garage;           // the garage button, else restart (or the win panel's next)
    bool advert;           // a rewarded video is asked for first
    std::string scene;     // where the player ends up
    const char* winButton; // the win panel's button pressed
};

// RacePanels already brings gtest's Test base, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class RaceExits : public RacePanels, public ::testing::WithParamInterface<ExitCase> {};

// The order is fixed: open the panel, count the adverts, press, read the "scene" key, then step
// into the next scene and check the rest.
TEST_P(RaceExits, AdvertAndStoreOnTheWayOut) {
    const ExitCase& c = GetParam();
    loadRaceAfterMenu();
    ASSERT_NE(ads, nullptr);
    // A marker other than 0: an exit with an advert sets it to 0, and an exit without one must
    // leave the 5 alone.
    ads->rewardedType = 5;
    // The location a win opens, as a bare scene: "Next" loads it.
    host().scenes().addInlineScene("2", R"({"objects": []})");
    // Still inside the countdown, so the ways out are shown to work before the race has started.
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
    // Taken with the panel already up, so what is counted is due to the press alone.
    const int showsBefore = rewardedVideoShows();
    if (c.panel == ExitCase::Panel::Win)
        ASSERT_TRUE(eng::pressUiButton(engine(), *find(c.winButton)));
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
    // The pause had stopped time; without this the next scene would open frozen.
    if (c.panel == ExitCase::Panel::Pause) {
        EXPECT_EQ(engine().time().timeScale, 1.0f);
    }
    if (c.scene == "race") {
        EXPECT_FALSE(race().isPaused) << "a fresh controller";
        EXPECT_EQ(race().gameTime, 0.0f);
    }
}

// Pause and try again ask for an advert on both of their exits, the win panel on none. The row
// names become test names, so they must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, RaceExits,
    ::testing::Values(
        ExitCase{"PauseRestart", ExitCase::Panel::Pause, false, true, "race", nullptr},
        ExitCase{"PauseGarage", ExitCase::Panel::Pause, true, true, "garage", nullptr},
        ExitCase{"TryAgainRestart", ExitCase::Panel::TryAgain, false, true, "race", nullptr},
        ExitCase{"TryAgainGarage", ExitCase::Panel::TryAgain, true, true, "garage", nullptr},
        ExitCase{"WinGarage", ExitCase::Panel::Win, true, false, "garage", "GarageButton"},
        ExitCase{"WinRestart", ExitCase::Panel::Win, false, false, "race", "RestartButton"},
        ExitCase{"WinNext", ExitCase::Panel::Win, false, false, "2", "NextButton"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacePanels, WithBothPanelsUpOneTapAsksForOneAdvert) {
    loadRaceAfterMenu();
    car().isAlife = false;
    // Its single frame brings up both panels, as the wreck flag was set just before.
    pause();
    ASSERT_EQ(textDrawn(race_fonts::title, true), "PauseTryagain");
    const int before = rewardedVideoShows();
    // The tap lands at (180, 195), the middle of the restart rectangle. If both panels took it,
    // the count below would be 2.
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
    // Frames still run at scale 0, so the click is handled although the game's time stands still.
    engine().time().timeScale = 0; // held by something else (the map camera does this)
    click(race_ui::restart);
    EXPECT_EQ(engine().time().timeScale, 0.0f) << "the button leaves it alone";
    step(); // the reload
    EXPECT_EQ(engine().sceneName(), "race");
    EXPECT_EQ(engine().time().timeScale, 1.0f) << "set by the new controller's creation step";
    EXPECT_TRUE(race().currentVhicle->getComponent<CarControl>()->isAlife) << "a fresh jeep";
}

// A wreck and a clock that has run out open the same panel, so the reason line is what tells them
// apart for the player.
TEST_F(RacePanels, TryAgainSaysWhyTheRaceWasLost) {
    struct Case {
        const char* name;
        int language;
        bool wreck; // else the clock ran out
        const char* reason;
    };
    for (const Case c :
         {Case{"time up", 0, false, "Timeisup"}, Case{"wrecked", 0, true, "Yourjeepiswrecked"},
          Case{"time up ru", 1, false, "Времявышло"},
          Case{"wrecked ru", 1, true, "Вашджипразбит"}}) {
        SCOPED_TRACE(c.name);
        store->setInt("language", c.language);
        loadRace();
        if (c.wreck) {
            car().isAlife = false;
        } else {
            // Half a second is used up well before the check at 2 s.
            race().timeToWin = 0.5f;
            car().isStart = true;
        }
        runUntilSceneTime(2);
        EXPECT_EQ(textDrawn(race_fonts::reason, true), c.reason);
        // isLoose stands for losing on time alone; a wreck leaves it false.
        EXPECT_EQ(race().isLoose, !c.wreck);
    }
}

TEST_F(RacePanels, TheClockStopsAtZeroOnceTheTimeIsUp) {
    loadRace();
    race().timeToWin = 0.5f;
    car().isStart = true;
    runUntilSceneTime(3);
    ASSERT_TRUE(race().isLoose);
    // The limit of 0.5 s less almost 3 s of racing is about -2.5. The label has to stop at 0 by
    // itself, since the clock behind it does not.
    EXPECT_LT(race().gameTime, -2.0f) << "the controller's own clock runs on below zero";
    EXPECT_EQ(find("TimeToWin")->getComponent<eng::UiText>()->text, "0");
}

TEST_F(RacePanels, ResumeGoesOnWithTheRaceLikeThePauseButton) {
    loadRace();
    runUntilSceneTime(6);
    pause();
    ASSERT_EQ(engine().time().timeScale, 0.0f);
    // Lands at (240, 155). The frame that handles the release is already drawn without the panel,
    // so no further step is needed before reading the text.
    click(race_ui::resume);
    EXPECT_FALSE(race().isPaused);
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    EXPECT_EQ(textDrawn(race_fonts::title, true), "") << "the panel is gone";
}

// The window losing the focus (the app going to the background) pauses a race that
// is still on, and it stays paused when the player comes back.
TEST_F(RacePanels, LosingTheFocusPausesARunningRaceOnly) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture; what they change
        // is passed in.
        void (*setUp)(RaceFixture&, mainSceneScript&, CarControl&);
        bool pauses;
    };
    // "already paused" guards against a toggle: losing the focus must not resume the race.
    // "wrecked" is not paused, although the pause button still works after a wreck.
    const Case cases[] = {
        {"countdown", [](RaceFixture&, mainSceneScript&, CarControl&) {}, true},
        {"running", [](RaceFixture&, mainSceneScript&, CarControl& car) { car.isStart = true; },
         true},
        {"won", [](RaceFixture&, mainSceneScript&, CarControl& car) { car.isFinish = true; },
         false},
        {"lost",
         [](RaceFixture&, mainSceneScript& race, CarControl& car) {
             race.timeToWin = 0;
             car.isStart = true;
         },
         false},
        {"wrecked", [](RaceFixture&, mainSceneScript&, CarControl& car) { car.isAlife = false; },
         false},
        {"already paused",
         [](RaceFixture&, mainSceneScript& race, CarControl&) { race.OnPauseClick(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadRace();
        runUntilSceneTime(2);
        c.setUp(*this, race(), car());
        step(2);
        const float clock = race().gameTime;
        // Acts within the call, so isPaused is read without a step.
        engine().setFocused(false);
        EXPECT_EQ(race().isPaused, c.pauses);
        // Thirty frames away and thirty after coming back make 60/64 s, about 0.94 s: enough for a
        // clock that kept running to show it.
        step(30);
        engine().setFocused(true);
        step(30);
        EXPECT_EQ(race().isPaused, c.pauses) << "coming back does not resume";
        // Checked both ways: stopped in the paused cases, and running in the others.
        EXPECT_EQ(engine().time().timeScale == 0.0f, c.pauses);
        if (c.pauses) {
            EXPECT_EQ(race().gameTime, clock) << "the clock stood still";
        }
    }
}

TEST_F(RacePanels, StartedWithoutTheMenuLeavesWithOneWarningAndNoAdvert) {
    // Has to exist before the exit is clicked, or the warning would not be counted.
    eng::LogCapture log;
    loadRace();
    pause();
    click(race_ui::restart);
    EXPECT_EQ(engine().sceneName(), "race");
    // Exactly one: the exit goes ahead without the service and says so once, not in each frame.
    EXPECT_EQ(log.count(eng::LogLevel::Warning,
                        "race: no AdsScript on 'AdsManager'; leaving without an advert"),
              1);
    EXPECT_TRUE(eng::ads::Advertisement::of(engine())->calls().empty());
}

} // namespace
} // namespace offroad::testing
