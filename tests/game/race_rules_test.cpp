// The race scene controller in location 1: the countdown and when the player gets
// the jeep, the race clock from the start zone, winning and losing.
#include "game/race_fixture.h"

#include "game/race/general_number.h"
#include "platform/core/log.h"
#include "platform/gui/ui_text.h"
#include "platform/physics/collider.h"

namespace offroad::testing {
namespace {

// Tests act by setting the jeep's flags by hand and stepping frames, so no driving to the zones is
// needed. A frame is 1/64 s, a power of two, which lets most checks compare times for exact
// equality.
class RaceRules : public RaceFixture {
protected:
    // Returns a copy of the text, so a saved value can later show whether the clock has moved on.
    std::string clockText() { return find("TimeToWin")->getComponent<eng::UiText>()->text; }
    // Starts the clock in this frame: the jeep is in the start zone.
    void enterStart() {
        // The flag goes up before the step, so the controller sees it within that frame and the
        // start time equals the engine time read right after the call.
        car().isStart = true;
        step();
    }
};

TEST_F(RaceRules, CreationPlacesTheJeepAndHandsItToBothCameras) {
    loadRace();
    mainSceneScript& r = race();
    ASSERT_TRUE(r.currentVhicle);
    EXPECT_EQ(jeep().name(), "TestJeep");
    const eng::Vec3 spawn = find("PlayerSpawn")->transform().position();
    EXPECT_LT((jeep().transform().position() - spawn).magnitude(), 1e-4f);
    EXPECT_EQ(rig().target.get(), &jeep().transform());
    EXPECT_EQ(rig().followed(), &jeep().transform()) << "the rig's start-up copied the target";
    EXPECT_EQ(orbit().target.get(), &jeep().transform());
    // The second camera gets its target while still disabled.
    EXPECT_FALSE(orbit().enabled());
    EXPECT_FALSE(vehicle().canControl);
    EXPECT_EQ(clockText(), "60");
    EXPECT_FALSE(active("WinMenu"));
    EXPECT_FALSE(active("shareBtn"));
    EXPECT_FALSE(active("compas"));
    EXPECT_EQ(engine().time().timeScale, 1.0f);
}

// One row per sampled moment of the countdown, in order.
struct CountdownRow {
    float t;           // scaled seconds since the scene loaded
    const char* label; // what the countdown drew in that frame ("" none)
    bool control;      // the player may drive
};

TEST_F(RaceRules, CountdownLabelsOpenIntervalsAndControlOnlyFromGo) {
    loadRace();
    // Every time is a whole number of 1/64 s: 1.015625 is 65 frames, the first one past 1 s. The
    // rows at exactly 1, 2, 3, 4 and 5 s draw nothing because both ends of a label's interval are
    // excluded. Control comes with GO!!! and stays once that label is gone.
    const CountdownRow rows[] = {
        {0.5f, "", false}, {1.0f, "", false},          {1.015625f, "3", false}, {1.5f, "3", false},
        {2.0f, "", false}, {2.5f, "2", false},         {3.0f, "", false},       {3.5f, "1", false},
        {4.0f, "", false}, {4.015625f, "GO!!!", true}, {4.5f, "GO!!!", true},   {5.0f, "", true},
        {6.0f, "", true},
    };
    for (const CountdownRow& row : rows) {
        runUntilSceneTime(row.t);
        // Stops the test on a mismatch, since a row sampled one frame off could land on the other
        // side of an interval's end.
        ASSERT_EQ(engine().time().timeSinceLevelLoad(), row.t) << "frames of 1/64 s add up exactly";
        EXPECT_EQ(textDrawn(race_fonts::countDown, true), row.label) << "t = " << row.t;
        EXPECT_EQ(vehicle().canControl, row.control) << "t = " << row.t;
    }
}

TEST_F(RaceRules, PausingDuringTheCountdownFreezesIt) {
    loadRace();
    runUntilSceneTime(2.5f);
    race().OnPauseClick();
    step(); // the GUI step takes the time scale to 0
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    const float frozen = engine().time().timeSinceLevelLoad();
    // 320 frames, or 5 s unscaled: enough to pass the end of the countdown if it ran on real time.
    step(5 * 64);
    EXPECT_EQ(engine().time().timeSinceLevelLoad(), frozen);
    EXPECT_EQ(textDrawn(race_fonts::countDown, true), "2");
    EXPECT_FALSE(vehicle().canControl) << "five real seconds passed, no scaled ones";
    race().OnPauseClick();
    EXPECT_EQ(engine().time().timeScale, 1.0f) << "resuming is at once";
    // Two more scaled seconds from the frozen 2.5 s; the pause itself adds nothing.
    runUntilSceneTime(4.5f);
    EXPECT_TRUE(vehicle().canControl);
}

TEST_F(RaceRules, ClockStartsInTheStartZoneAndCountsDown) {
    loadRace();
    step(10);
    EXPECT_EQ(race().startTime, 0.0f);
    EXPECT_EQ(clockText(), "60");
    enterStart();
    const float started = engine().time().time;
    EXPECT_EQ(race().startTime, started);
    EXPECT_EQ(race().gameTime, 60.0f);
    // 32 frames are half a second, so 60 becomes 59.5 with no rounding involved.
    step(32);
    EXPECT_EQ(race().gameTime, 59.5f);
    EXPECT_EQ(clockText(), "59.5");
    step(32);
    EXPECT_EQ(clockText(), "59");
    EXPECT_EQ(race().startTime, started) << "the clock starts once";
}

TEST_F(RaceRules, ClockRoundsHundredthsHalfToEvenAndLosesOnlyBelowZero) {
    loadRace();
    enterStart();
    const float started = race().startTime;
    // Limits chosen so that the next frame leaves exactly this much, in seconds.
    auto leave = [&](float remaining) {
        // The clock shows the limit minus the time since the start, so the limit is set to the
        // elapsed time at the next frame plus the wanted rest. With the first call, one frame
        // after the start, that is 0.015625 + 0.125 = 0.140625.
        const float next = engine().time().time + kFrame;
        race().timeToWin = (next - started) + remaining;
        step();
    };
    // 0.125 and 0.375 have exact binary values, so both are true ties at the half hundredth.
    leave(0.125f);
    EXPECT_EQ(clockText(), "0.12") << "12.5 hundredths go down to the even 12";
    leave(0.375f);
    EXPECT_EQ(clockText(), "0.38") << "37.5 hundredths go up to the even 38";
    leave(-0.004f);
    EXPECT_EQ(clockText(), "0");
    EXPECT_FALSE(race().isLoose) << "-0.004 s rounds to 0: not a loss";
    EXPECT_FALSE(race().isGameOver);
    // -0.99 hundredths round to -1, the smallest loss. This case must come last because it ends
    // the race.
    leave(-0.0099f);
    EXPECT_EQ(race().gameTime, -0.01f);
    EXPECT_EQ(clockText(), "0") << "a lost race's clock shows no value below zero";
    EXPECT_TRUE(race().isLoose);
    EXPECT_TRUE(race().isGameOver);
    EXPECT_FALSE(race().isWin);
    EXPECT_EQ(vehicle().handbrakeInput, 1.0f);
}

TEST_F(RaceRules, FinishWithoutStartWinsAndShowsTheLimit) {
    // Set before loading, so that the captions checked at the end are the Russian ones.
    store->setInt("language", 1);
    loadRace();
    step(3);
    car().isFinish = true;
    step();
    EXPECT_TRUE(race().isWin);
    EXPECT_TRUE(race().isGameOver);
    // The clock never ran, so the remaining time keeps its initial 0 while the text still shows
    // the full limit.
    EXPECT_EQ(race().gameTime, 0.0f);
    EXPECT_EQ(clockText(), "60");
    EXPECT_EQ(store->getInt("track2"), 1);
    EXPECT_EQ(vehicle().handbrakeInput, 1.0f);
    EXPECT_TRUE(active("WinMenu"));
    auto caption = [&](const char* name) { return find(name)->getComponent<eng::UiText>()->text; };
    EXPECT_EQ(caption("YouWinText"), "Победа!");
    EXPECT_EQ(caption("GarageText"), "Гараж");
    EXPECT_EQ(caption("ShareText"), "Поделиться");
}

TEST_F(RaceRules, NextTrackIsStoredOnceEvenIfTheFinishIsReachedAgain) {
    loadRace();
    enterStart();
    step(64);
    car().isFinish = true;
    step();
    ASSERT_TRUE(race().isWin);
    const std::string shown = clockText();
    // The winning frame does not advance the clock: 64 frames take 1 s off 60, and a 65th would
    // have given 58.98.
    EXPECT_EQ(shown, "59");
    // With the key erased, a second run of the win handling would give itself away by writing it
    // again.
    store->values.erase("track2");
    step(30); // still in the finish zone
    car().onTriggerBegin(*find("RaceFinish")->getComponent<eng::Collider>()); // entered again
    step(30);
    EXPECT_FALSE(store->hasKey("track2"));
    EXPECT_EQ(clockText(), shown) << "the clock stopped at the win";
}

TEST_F(RaceRules, FinishAfterTimeOutWinsNothing) {
    loadRace();
    race().timeToWin = 0.5f;
    enterStart();
    // Frame 32 leaves exactly 0, which is no loss yet; frame 33 leaves -0.015625, rounded to
    // -0.02, and loses. The other 15 frames run after the loss.
    step(48);
    ASSERT_TRUE(race().isLoose);
    const float lastShown = race().gameTime;
    EXPECT_LT(lastShown, 0.0f);
    EXPECT_EQ(textDrawn(race_fonts::title, true), "Tryagain");
    // Reaching the finish now must not turn the loss into a win or store the next track.
    car().isFinish = true;
    step(20);
    EXPECT_FALSE(race().isWin);
    EXPECT_TRUE(race().isLoose);
    EXPECT_FALSE(store->hasKey("track2"));
    EXPECT_FALSE(active("WinMenu"));
    EXPECT_EQ(race().gameTime, lastShown) << "the clock stops at its last negative value";
    EXPECT_EQ(clockText(), "0");
}

TEST_F(RaceRules, AWreckedJeepIsHeldEveryFrameAndOffersTryAgain) {
    loadRace();
    step();
    EXPECT_EQ(textDrawn(race_fonts::title, true), "");
    // Only the wreck flag changes; the clock has not been started, so no time-out can cause what
    // follows.
    car().isAlife = false;
    step();
    EXPECT_EQ(vehicle().handbrakeInput, 1.0f);
    EXPECT_EQ(textDrawn(race_fonts::title, true), "Tryagain");
    EXPECT_EQ(textDrawn(race_fonts::skin, false), "RestartGarage") << "the skin's buttons";
    // Released by hand, so that the next check sees a fresh write and not the value left from the
    // frame before.
    vehicle().handbrakeInput = 0;
    step();
    EXPECT_EQ(vehicle().handbrakeInput, 1.0f) << "forced again in the next frame";
    EXPECT_FALSE(race().isGameOver) << "a wreck is not the end of the race";
}

} // namespace
} // namespace offroad::testing
