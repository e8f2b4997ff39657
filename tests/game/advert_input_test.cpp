// The full-screen advert over the garage and over a race: its taps are its own.
#include "game/flow_fixture.h"
#include "game/race_fixture.h"

#include "platform/gui/ui_rect.h"
#include "platform/packages/ads/advertisement.h"

namespace offroad::testing {
namespace {

using eng::ads::Advertisement;

// The ad network ready, then a rewarded video started and run until it can be skipped.
void showAdvertUntilSkippable(Advertisement& network, const std::function<void(float)>& wait) {
    network.initialize("1486550", true);
    wait(network.settings.readyDelay + 0.1f);
    network.show("rewardedVideo");
    ASSERT_TRUE(network.advertShowing());
    wait(network.settings.skipAfter + 0.1f);
    ASSERT_TRUE(network.canSkip());
}

// The overlay's skip button: 180 x 60 pixels, 20 from the right and bottom edges.
eng::Vec2 skipButtonCentre(eng::Vec2 screen) {
    return {screen.x - 110, screen.y - 50};
}

class AdvertOverGarage : public FlowFixture {
protected:
    Advertisement& network() { return *Advertisement::of(engine()); }
    void tapPixels(eng::Vec2 p) {
        eng::Input* input = eng::Input::of(engine());
        input->setMousePosition(p);
        input->setMouseButton(0, true);
        step();
        input->setMouseButton(0, false);
        step();
    }
    eng::Vec2 screen() {
        const eng::Screen* s = eng::Screen::of(engine());
        return {float(s->width()), float(s->height())};
    }
};

TEST_F(AdvertOverGarage, SkipTapLeavesTheGarageOnItsJeepScreen) {
    // Back from a race: the garage opens on the jeep screen, whose next button lies
    // under the advert's skip button.
    store->setInt("scene", 1);
    enterGarage();
    showAdvertUntilSkippable(network(), [&](float s) { stepSeconds(s); });
    const eng::Vec2 skip = skipButtonCentre(screen());
    ASSERT_TRUE(garage_ui::next.contains({skip.x * 480 / screen().x, skip.y * 320 / screen().y}));

    tapPixels(skip);
    EXPECT_FALSE(network().advertShowing());
    step();
    EXPECT_EQ(garage().scene, 1);
    EXPECT_FALSE(store->hasKey("carIndex"));
}

TEST_F(AdvertOverGarage, APressHeldAcrossTheAdvertsEndClicksNothing) {
    store->setInt("scene", 1);
    enterGarage();
    showAdvertUntilSkippable(network(), [&](float s) { stepSeconds(s); });
    eng::Input* input = eng::Input::of(engine());
    input->setMousePosition(toPixels(garage_ui::next.x + 10, garage_ui::next.y + 10));
    input->setMouseButton(0, true);
    stepSeconds(network().settings.advertLength); // the advert runs out under the finger
    ASSERT_FALSE(network().advertShowing());
    input->setMouseButton(0, false);
    step(2);
    EXPECT_EQ(garage().scene, 1);
    // The next tap is a whole one again.
    click(garage_ui::next);
    EXPECT_EQ(garage().scene, 2);
}

class AdvertOverRace : public RaceFixture {
protected:
    Advertisement& network() { return *Advertisement::of(engine()); }
    // The centre of a scene UI element, in screen pixels.
    eng::Vec2 centreOf(const std::string& name) {
        eng::Rect r = find(name)->getComponent<eng::UiRect>()->screenRect(screenSize());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_F(AdvertOverRace, TapsAndKeysOnTheAdvertLeaveTheRaceUnpaused) {
    loadRaceAfterMenu();
    showAdvertUntilSkippable(network(), [&](float s) {
        for (float t = 0; t < s; t += kFrame)
            step();
    });
    eng::Input* input = eng::Input::of(engine());
    input->setMousePosition(centreOf("PauseButton"));
    input->setMouseButton(0, true);
    step();
    input->setMouseButton(0, false);
    step();
    EXPECT_FALSE(race().isPaused);
    input->setKey(eng::Key::Escape, true);
    step();
    input->setKey(eng::Key::Escape, false);
    step();
    EXPECT_FALSE(race().isPaused);
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    ASSERT_TRUE(network().advertShowing());

    // Once the advert is gone, the same tap pauses.
    network().skip();
    step();
    input->setMousePosition(centreOf("PauseButton"));
    input->setMouseButton(0, true);
    step();
    input->setMouseButton(0, false);
    step();
    EXPECT_TRUE(race().isPaused);
}

} // namespace
} // namespace offroad::testing
