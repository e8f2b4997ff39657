// The garage's four screens, driven by taps on the 480 x 320 canvas.
#include "game/flow_fixture.h"
#include "platform/math/mathf.h"
#include "platform/render/quality_settings.h"
#include "platform/render/texture.h"

namespace offroad::testing {
namespace {

namespace ui = garage_ui;

// Drives the garage the way a player does: each helper starts the garage afresh and taps through
// its buttons to a screen, and the test then taps on, comparing the garage's fields, the key-value
// store and the pictures drawn. Anything start-up has to read must be in the store before a helper
// is called, and anything a button on the way overwrites must be set after it. The screens are
// numbered in `scene`: 0 home, 1 jeeps, 2 locations, 3 options. A tap that picks a location only
// asks for the load, so tests step before looking at the scene name.
class GarageScreens : public FlowFixture {
protected:
    // Opens the given jeeps (by index from 1), enters the garage and goes to the jeep screen.
    changeCarScript& onJeepScreen(std::vector<int> openJeeps = {}) {
        // The keys count jeeps from 1 and the indices from 0, so index 2 writes "car3open". They
        // are written before the garage starts because start-up turns them into `carLocked`.
        for (int i : openJeeps)
            store->setInt("car" + std::to_string(i + 1) + "open", 1);
        enterGarage();
        click(ui::career);
        return garage();
    }
    changeCarScript& onLocationScreen() {
        onJeepScreen();
        // Works on a fresh store because the first jeep is shown and open; on a locked jeep the
        // same tap would leave the garage on screen 1.
        click(ui::next);
        return garage();
    }
    changeCarScript& onOptionsScreen() {
        enterGarage();
        click(ui::options);
        return garage();
    }
    // A scene the garage can load in a test, standing in for a location.
    void addScene(const std::string& name) {
        // The name must be the one the garage loads: the location's number, or "landscape" for
        // free ride.
        host().scenes().addInlineScene(name, R"({"objects": [{"name": "arrived"}]})");
    }
};

struct BrowseCase {
    // Jeep index to begin from, which is also the number of right taps needed to get there from
    // index 0.
    int start;
    std::vector<char> taps; // 'l' left arrow, 'r' right arrow
    // Index expected after the taps, from 0 to 4.
    int shown;
};

class GarageBrowse : public GarageScreens, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(GarageBrowse, ArrowsWrapAroundAndSwapTheModel) {
    const BrowseCase& c = GetParam();
    changeCarScript& g = onJeepScreen();
    // The start is reached by tapping, not by setting `carIndex`, so the shown model is swapped at
    // every step as it would be in play.
    for (int i = 0; i < c.start; ++i)
        click(ui::right);
    ASSERT_EQ(g.carIndex, c.start);
    for (char t : c.taps)
        click(t == 'l' ? ui::left : ui::right);
    EXPECT_EQ(g.carIndex, c.shown);
    step(); // destroyed models go at the end of the frame
    ASSERT_TRUE(g.currentVhicle);
    EXPECT_EQ(g.currentVhicle->name(), "carJeep" + std::to_string(c.shown + 1));
    // Counts all five possible models, so an old jeep left standing beside the new one gives 2 and
    // fails.
    int models = 0;
    for (int n = 1; n <= 5; ++n)
        models += find("carJeep" + std::to_string(n)) != nullptr;
    EXPECT_EQ(models, 1);
}

// The first two cases wrap at either end of the five jeeps. In the fourth, three left taps from 2
// pass through 1 and 0 and end at 4.
INSTANTIATE_TEST_SUITE_P(Taps, GarageBrowse,
                         ::testing::Values(BrowseCase{0, {'l'}, 4}, BrowseCase{4, {'r'}, 0},
                                           BrowseCase{0, {'r', 'r'}, 2},
                                           BrowseCase{2, {'l', 'l', 'l'}, 4},
                                           BrowseCase{0, {'r', 'l'}, 0}));

// On a fresh store only jeep 1 is open, so right taps visit the four locked jeeps in order.
TEST_F(GarageScreens, LockedJeepsShowTheirMessageAndNoNextButton) {
    changeCarScript& g = onJeepScreen();
    for (int index = 1; index <= 4; ++index) {
        click(ui::right);
        ASSERT_EQ(g.carIndex, index);
        EXPECT_TRUE(drewAt("images/message_box.png", ui::message)) << "jeep " << index + 1;
        // Taps the spot where an open jeep has its next button. A locked jeep must neither change
        // the screen nor store a choice.
        click(ui::next);
        EXPECT_EQ(g.scene, 1) << "jeep " << index + 1;
        EXPECT_FALSE(store->hasKey("carIndex"));
    }
    // The fifth right tap wraps from index 4 back to 0, where the message has to disappear again.
    click(ui::right);
    EXPECT_FALSE(drewAt("images/message_box.png", ui::message)) << "jeep 1 is open";
}

TEST_F(GarageScreens, EachLockedJeepNamesTheLocationThatOpensIt) {
    changeCarScript& g = onJeepScreen();
    const std::vector<std::string>* messages[] = {&g.car2Locked, &g.car3Locked, &g.car4Locked,
                                                  &g.car5Locked};
    // Runs parallel to `messages`: jeep 2 is opened by location 2, jeep 3 by 4, jeep 4 by 6 and
    // jeep 5 by 8.
    const char* location[] = {"2", "4", "6", "8"};
    for (int i = 0; i < 4; ++i) {
        // Each jeep has two texts and both must contain the number, so a text changed on its own
        // is caught.
        ASSERT_EQ(messages[i]->size(), 2u);
        for (const std::string& text : *messages[i])
            EXPECT_NE(text.find(location[i]), std::string::npos) << text;
    }
}

TEST_F(GarageScreens, AnOpenedJeepGetsANextButtonThatStoresIt) {
    // Opens index 2, the third jeep; the two right taps below pass the locked index 1 on the way
    // to it.
    changeCarScript& g = onJeepScreen({2});
    click(ui::right);
    click(ui::right);
    EXPECT_FALSE(drewAt("images/message_box.png", ui::message));
    click(ui::next);
    EXPECT_EQ(g.scene, 2);
    EXPECT_EQ(store->getInt("carIndex"), 2);
    // In career mode the next button leads to the location screen, so no load may have begun yet.
    EXPECT_FALSE(g.isLoading);
}

TEST_F(GarageScreens, BackButtonsReturnHomeAndToTheJeepScreen) {
    changeCarScript& g = onLocationScreen();
    click(ui::back);
    EXPECT_EQ(g.scene, 1);
    click(ui::back);
    EXPECT_EQ(g.scene, 0);
    // Puts the garage back on the jeep screen by hand to call Prev() directly; it must lead to the
    // same place as the back button.
    g.scene = 1;
    g.Prev();
    EXPECT_EQ(g.scene, 0);
}

TEST_F(GarageScreens, LocationOneStoresIndexZeroAndLoadsSceneOne) {
    changeCarScript& g = onLocationScreen();
    click(ui::location(1));
    EXPECT_TRUE(g.isLoading);
    EXPECT_EQ(store->getInt("locationIndex"), 0);
    // Location 1 stores 0, while the other locations store their own number. The separate key
    // check shows that the 0 was really written and is not just what a missing key might read as.
    EXPECT_TRUE(store->hasKey("locationIndex"));
    step();
    EXPECT_EQ(engine().sceneName(), "1");
}

struct LocationCase {
    // Number of the button, which is also the scene's name and the end of its "track" key.
    int location;
    int stored; // under "track<N>"; 0 means absent
    bool opens;
};

class GarageLocations : public GarageScreens, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(GarageLocations, OnlyOpenLocationsStoreAndLoad) {
    const LocationCase& c = GetParam();
    const std::string name = std::to_string(c.location);
    // Added for the locked cases too, so that staying in the garage is due to the lock and not to
    // a scene that could not be found.
    addScene(name);
    if (c.stored) store->setInt("track" + name, c.stored);
    changeCarScript& g = onLocationScreen();
    // Copied only now because start-up and the earlier taps store values of their own; from here
    // on just the location tap can make a difference.
    const auto before = store->values;
    click(ui::location(c.location));
    if (c.opens) {
        EXPECT_EQ(store->getInt("locationIndex"), c.location);
        EXPECT_TRUE(g.isLoading);
        step();
        EXPECT_EQ(engine().sceneName(), name);
    } else {
        EXPECT_EQ(store->values, before); // a locked location stores nothing
        EXPECT_FALSE(g.isLoading);
        step();
        EXPECT_EQ(engine().sceneName(), "garage");
        EXPECT_EQ(g.scene, 2);
    }
}

// Only the value 1 opens a location: location 3 holding 2 stays locked, just as locations 4 and 10
// do with nothing stored.
INSTANTIATE_TEST_SUITE_P(Buttons, GarageLocations,
                         ::testing::Values(LocationCase{4, 0, false}, LocationCase{4, 1, true},
                                           LocationCase{3, 2, false}, LocationCase{2, 1, true},
                                           LocationCase{10, 1, true}, LocationCase{10, 0, false},
                                           LocationCase{7, 1, true}));

TEST_F(GarageScreens, WhileALocationLoadsOnlyTheLoadingTextShows) {
    addScene("2");
    store->setInt("track2", 1);
    changeCarScript& g = onLocationScreen();
    // Set by hand, without a load behind it, so the garage stays in place and the screen can be
    // examined in both states.
    g.isLoading = true;
    EXPECT_FALSE(drewAt("images/location_picture_1.png", ui::location(1)));
    // Location 2 is open, so only the loading state can be the reason this tap stores nothing.
    click(ui::location(2));
    EXPECT_FALSE(store->hasKey("locationIndex"));
    // The same screen must show its buttons again once the flag is cleared, which ties their
    // absence above to loading. Location 3 has no key and therefore gets a padlock.
    g.isLoading = false;
    EXPECT_TRUE(drewAt("images/location_picture_1.png", ui::location(1)));
    EXPECT_TRUE(drewAt("images/padlock.png", ui::location(3)));
}

// An open location's button shows its best stars along its bottom; a locked one none.
TEST_F(GarageScreens, LocationButtonsShowTheStoredStars) {
    // Location 1 needs no "track1" key to be open. The four buttons cover a full row, a mixed row,
    // an empty row and a locked location with stars stored.
    store->setInt("stars1", 3);
    store->setInt("track2", 1);
    store->setInt("stars2", 2);
    store->setInt("track3", 1); // open, never won
    store->setInt("stars4", 2); // locked: no stars whatever is stored
    onLocationScreen();
    // The stars of location n from the first to the last of `count`: canvas units.
    auto stars = [](int n, int first, int count) {
        const eng::Rect b = ui::location(n);
        // Stars are 15 units square, and their row begins 7.5 units in from the button's left edge
        // and 43 below its top. For stars(2, 2, 1), the third star of location 2, x is b.x + 37.5
        // and the width 15.
        return eng::Rect(b.x + 7.5f + 15 * first, b.y + 43, 15.0f * count, 15);
    };
    EXPECT_TRUE(drewAt("images/star_on.png", stars(1, 0, 3)));
    EXPECT_FALSE(drewAt("images/star_off.png", stars(1, 0, 1)));
    EXPECT_TRUE(drewAt("images/star_on.png", stars(2, 0, 2)));
    EXPECT_TRUE(drewAt("images/star_off.png", stars(2, 2, 1)));
    EXPECT_TRUE(drewAt("images/star_off.png", stars(3, 0, 3)));
    EXPECT_FALSE(drewAt("images/star_on.png", stars(4, 0, 2)));
    EXPECT_FALSE(drewAt("images/star_off.png", stars(4, 0, 3)));
}

// Options: each tap, what it stores and what the garage then holds.
struct OptionCase {
    const char* name;
    eng::Rect control;
    const char* key; // stored key, or null
    // Expected under `key` after a single tap, so it is the opposite of what the setting starts
    // with.
    int value;
};

class GarageOptions : public GarageScreens, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(GarageOptions, TapStoresTheSetting) {
    const OptionCase& c = GetParam();
    onOptionsScreen();
    click(c.control);
    // A case with a null key skips the store checks; staying on the options screen is checked for
    // every case.
    if (c.key) {
        EXPECT_TRUE(store->hasKey(c.key));
        EXPECT_EQ(store->getInt(c.key), c.value);
    }
    EXPECT_EQ(garage().scene, 3);
}

// A fresh garage has buttons and particles on and decals off, so one tap gives 0, 0 and 1. The
// lambda turns each case's `name` into the test's name, which GoogleTest requires to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Controls, GarageOptions,
                         ::testing::Values(OptionCase{"tilt", ui::tilt, "isButtons", 0},
                                           OptionCase{"particles", ui::particles, "isParticles", 0},
                                           OptionCase{"decals", ui::decals, "isDecalsOn", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarageScreens, ControlSchemeTogglesNeverBothReadOn) {
    changeCarScript& g = onOptionsScreen();
    // The buttons toggle reads on, so each pass of the screen stores its choice.
    EXPECT_EQ(store->getInt("isButtons"), 1);
    EXPECT_TRUE(store->hasKey("isButtons"));
    // `isGyro` and `isButtons` must stay opposites, and the single key "isButtons" records both:
    // tilt stores 0, buttons stores 1.
    click(ui::tilt);
    EXPECT_TRUE(g.isGyro);
    EXPECT_FALSE(g.isButtons);
    EXPECT_EQ(store->getInt("isButtons"), 0);
    click(ui::tilt); // switching an on toggle off does nothing
    EXPECT_TRUE(g.isGyro);
    click(ui::buttons);
    EXPECT_FALSE(g.isGyro);
    EXPECT_TRUE(g.isButtons);
    EXPECT_EQ(store->getInt("isButtons"), 1);
}

TEST_F(GarageScreens, QualityTogglesSetTheLevelWhileOn) {
    eng::QualitySettings* quality = eng::QualitySettings::of(engine());
    ASSERT_NE(quality, nullptr);
    onOptionsScreen();
    // Not in rising order, so each tap has to move the level to a new value: 0, then 4, then 3.
    const std::pair<eng::Rect, int> choices[] = {{ui::low, 0}, {ui::high, 4}, {ui::medium, 3}};
    for (auto [control, level] : choices) {
        click(control);
        EXPECT_EQ(quality->level(), level);
    }
    quality->setLevel(1); // a level the garage does not offer: no toggle reads on
    // Several frames give the options screen the chance to write a level of its own; with no
    // toggle on, it must leave the 1 alone.
    step(3);
    EXPECT_EQ(quality->level(), 1);
}

TEST_F(GarageScreens, EffectButtonsFlipTheirPictureAndParticlesTheirText) {
    changeCarScript& g = onOptionsScreen();
    // Particles start switched on, so the first tap shows the inactive state: other picture, white
    // text. The second restores the active picture with black text.
    click(ui::particles);
    EXPECT_FALSE(g.isParticles);
    EXPECT_EQ(g.particlesStyle.normal.background, g.inactiveTexture);
    EXPECT_EQ(g.particlesStyle.normal.textColor, eng::Color::white());
    click(ui::particles);
    EXPECT_EQ(store->getInt("isParticles"), 1);
    EXPECT_EQ(g.particlesStyle.normal.background, g.activeTexture);
    EXPECT_EQ(g.particlesStyle.normal.textColor, eng::Color::black());

    // Kept from before the taps, because the decals button changes only its picture and its text
    // colour must come through both taps unchanged.
    const auto decalsText = g.decalsStyle.normal.textColor;
    click(ui::decals);
    EXPECT_TRUE(g.isDecals);
    EXPECT_EQ(g.decalsStyle.normal.background, g.activeTexture);
    click(ui::decals);
    EXPECT_EQ(store->getInt("isDecalsOn"), 0);
    EXPECT_EQ(g.decalsStyle.normal.background, g.inactiveTexture);
    EXPECT_EQ(g.decalsStyle.normal.textColor, decalsText);
}

TEST_F(GarageScreens, LeavingOptionsStoresTheCameraDistance) {
    onOptionsScreen();
    // Opening the screen writes nothing; the distance is stored when the back button is tapped.
    EXPECT_FALSE(store->hasKey("cameraFar"));
    click(ui::back);
    EXPECT_EQ(garage().scene, 0);
    EXPECT_TRUE(store->isFloat("cameraFar"));
    // With nothing stored the garage holds 100, and that is what leaving writes.
    EXPECT_FLOAT_EQ(store->getFloat("cameraFar"), 100.0f);

    store->setFloat("cameraFar", 62.5f);
    // Entering again makes the garage load 62.5. The 1.0 then written behind its back must be
    // replaced, which shows that the value comes from the garage's own copy and not from the
    // store.
    onOptionsScreen();
    store->setFloat("cameraFar", 1.0f); // the garage writes back what it loaded
    click(ui::back);
    EXPECT_FLOAT_EQ(store->getFloat("cameraFar"), 62.5f);
}

// A stored "scene" of 1 makes the garage open on the jeep screen, so a leftover 1 would skip the
// home screen at the next start. Each screen has one frame to put it back to 0. The next helper
// depends on that too, since its taps begin on the home screen.
TEST_F(GarageScreens, JeepLocationAndOptionsScreensResetTheStoredScreen) {
    onJeepScreen();
    store->setInt("scene", 1);
    step();
    EXPECT_EQ(store->getInt("scene"), 0);
    onOptionsScreen();
    store->setInt("scene", 1);
    step();
    EXPECT_EQ(store->getInt("scene"), 0);
    onLocationScreen();
    store->setInt("scene", 1);
    step();
    EXPECT_EQ(store->getInt("scene"), 0);
}

TEST_F(GarageScreens, LanguageButtonsStoreTheLanguage) {
    changeCarScript& g = enterGarage();
    click(ui::russian);
    EXPECT_EQ(g.language, 1);
    EXPECT_EQ(store->getInt("language"), 1);
    // Going back to English must write an explicit 0 over the stored 1.
    click(ui::english);
    EXPECT_EQ(g.language, 0);
    EXPECT_EQ(store->getInt("language"), 0);
}

TEST_F(GarageScreens, CareerClearsFreeRideSoNextLeadsToTheLocations) {
    // Left over from an earlier free ride. If the career tap did not clear it, next would load the
    // landscape instead of showing the locations.
    store->setInt("isFreeRide", 1);
    changeCarScript& g = onJeepScreen();
    EXPECT_EQ(store->getInt("isFreeRide"), 0);
    click(ui::next);
    EXPECT_EQ(g.scene, 2);
    EXPECT_FALSE(g.isLoading);
}

TEST_F(GarageScreens, NextWithAnUnknownModeDoesNothing) {
    changeCarScript& g = onJeepScreen();
    // Must come after the helper, whose career tap stores 0. Next reads the mode when tapped: 0
    // leads to the locations, 1 loads the landscape, and 2 matches neither.
    store->setInt("isFreeRide", 2);
    click(ui::next);
    EXPECT_EQ(g.scene, 1);
    EXPECT_FALSE(store->hasKey("carIndex"));
}

TEST_F(GarageScreens, FreeRideIsExplainedUntilLocation4IsWon) {
    changeCarScript& g = enterGarage();
    click(ui::freeRide);
    // Despite its name, `isFreerideOpen` says that the explaining message is up, not that free
    // ride may be played; the next test finds it false when free ride is available.
    EXPECT_TRUE(g.isFreerideOpen);
    EXPECT_FALSE(store->hasKey("isFreeRide"));
    EXPECT_TRUE(drewAt("images/message_box.png", ui::message));
    // The message covers the career button and takes its tap: it goes, nothing else.
    click(ui::career);
    EXPECT_FALSE(g.isFreerideOpen);
    EXPECT_EQ(g.scene, 0);
    EXPECT_FALSE(store->hasKey("isFreeRide"));
    // With the message gone, the same spot reaches the career button.
    click(ui::career);
    EXPECT_EQ(g.scene, 1);
}

TEST_F(GarageScreens, OpenFreeRideLoadsTheLandscapeFromTheJeepScreen) {
    addScene("landscape");
    // The win that makes free ride available: the tap now stores the mode and goes straight to the
    // jeep screen without the message.
    store->setInt("track4", 1);
    changeCarScript& g = enterGarage();
    click(ui::freeRide);
    EXPECT_FALSE(g.isFreerideOpen);
    EXPECT_EQ(store->getInt("isFreeRide"), 1);
    EXPECT_EQ(g.scene, 1);
    click(ui::next);
    EXPECT_EQ(store->getInt("carIndex"), 0);
    // The screen number moves to 2 as in career mode, but loading has already begun, so the
    // location buttons must not appear.
    EXPECT_EQ(g.scene, 2);
    EXPECT_TRUE(g.isLoading);
    EXPECT_FALSE(drewAt("images/location_picture_1.png", ui::location(1))); // the loading text only
    // The load may take several frames. The loop stops as soon as the scene arrives and gives up
    // after ten steps, leaving the check below to fail.
    for (int i = 0; i < 10 && engine().sceneName() != "landscape"; ++i)
        step();
    EXPECT_EQ(engine().sceneName(), "landscape");
}

TEST_F(GarageScreens, ExitCommitsTheStoreBeforeQuitting) {
    enterGarage();
    click(ui::russian);
    // Counted after the language tap, so any rise from here on belongs to the exit button.
    const int commits = store->commits;
    click(ui::exit);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_GT(store->commits, commits);
}

TEST_F(GarageScreens, TheTurntableTurnsSlowlyWithTheJeep) {
    changeCarScript& g = enterGarage();
    eng::Transform& circle = find("circle")->transform();
    ASSERT_TRUE(g.currentVhicle);
    const float circleBefore = circle.eulerAngles().y;
    const float jeepBefore = g.currentVhicle->transform().eulerAngles().y;
    stepSeconds(2.0f);
    // deltaAngle gives the shortest turn between the two headings, so passing 360 degrees during
    // the two seconds does no harm.
    const float turned = eng::deltaAngle(circleBefore, circle.eulerAngles().y);
    // Two seconds at 12 calls each make 24 degrees; the tolerance allows one call more or less at
    // the ends of the interval. The jeep's tolerance is under one degree, so it must have turned
    // in the same calls as the circle.
    EXPECT_NEAR(turned, 24.0f, 1.01f); // 12 calls of 1 degree a second
    EXPECT_NEAR(eng::deltaAngle(jeepBefore, g.currentVhicle->transform().eulerAngles().y), turned,
                0.5f);
}

TEST_F(GarageScreens, JeepScreenShowsTheStoredMoneyInASmallLabelClearOfTheControls) {
    // The case with nothing stored has to come first, because the later ones write "playerMoney"
    // and it stays in the store for the rest of the test.
    struct Case {
        int stored; // -1: absent
        int language;
        const char* caption;
    } cases[] = {{-1, 0, "Money: 0$"}, {1500, 0, "Money: 1500$"}, {300, 1, "Деньги: 300$"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        if (c.stored >= 0) store->setInt("playerMoney", c.stored);
        store->setInt("language", c.language);
        changeCarScript& g = onJeepScreen();
        EXPECT_EQ(g.moneyCaption(), c.caption);
        EXPECT_TRUE(drewAt("images/panel.png", ui::money));
    }
    // Beside the back button, under the browse arrows and the locked-jeep message.
    auto apart = [](const eng::Rect& a, const eng::Rect& b) {
        // True when one rectangle ends before the other begins on either axis; rectangles that
        // merely share an edge count as apart.
        return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
    };
    for (const eng::Rect& r : {ui::back, ui::next, ui::left, ui::right, ui::message})
        EXPECT_TRUE(apart(r, ui::money)) << r.x << ", " << r.y;
    enterGarage();
    EXPECT_FALSE(drewAt("images/panel.png", ui::money)) << "only on the jeep screen";
}

} // namespace
} // namespace offroad::testing
