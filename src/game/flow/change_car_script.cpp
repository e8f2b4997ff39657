/*
 * Runs the garage from start-up to the loading of a location, the free-ride landscape or the paint
 * showroom. onStart turns stored progress into locks, button pictures and settings and puts up the
 * first jeep; from then on onGui draws the screen that `scene` selects, and a button moves the
 * player on by changing `scene`. The home screen records career or free ride under "isFreeRide",
 * and Next reads that back to choose between the location screen and the landscape. `carIndex`
 * ties the arrows, the locks and the model on the turntable together, so ShowCar has to follow a
 * change to it.
 */
#include "game/flow/change_car_script.h"

#include "game/flow/showroom_stand.h"
#include "game/flow/stored_settings.h"
#include "game/race/race_results.h"
#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/data/object_builder.h"
#include "platform/gui/gui.h"
#include "platform/packages/vehicle/jeep_model.h"
#include "platform/render/quality_settings.h"
#include "platform/render/screen.h"
#include "presentation/stored_volumes.h"
#include "vehicles/jeep_resources.h"

namespace offroad {

using eng::Rect;

// cameraFar, musicVolume and soundVolume are left out of this list: onStart takes them from the
// store.
void changeCarScript::describe(eng::Fields<changeCarScript>& f) {
    using C = changeCarScript;
    f.field("scene", &C::scene)
        .field("carsCount", &C::carsCount)
        .field("carLocked", &C::carLocked)
        .field("language", &C::language)
        .field("englishButton", &C::englishButton)
        .field("russianButton", &C::russianButton)
        .field("currentVhicle", &C::currentVhicle)
        .field("career", &C::career)
        .field("freerideLocked", &C::freerideLocked)
        .field("options", &C::options)
        .field("next", &C::next)
        .field("back", &C::back)
        .field("freeRide", &C::freeRide)
        .field("buttonLeft", &C::buttonLeft)
        .field("buttonRight", &C::buttonRight)
        .field("buttons", &C::buttons)
        .field("messages", &C::messages)
        .field("exitButton", &C::exitButton)
        .field("car2Locked", &C::car2Locked)
        .field("car3Locked", &C::car3Locked)
        .field("car4Locked", &C::car4Locked)
        .field("car5Locked", &C::car5Locked)
        .field("carIndex", &C::carIndex)
        .field("playerMoney", &C::playerMoney)
        .field("moneyText", &C::moneyText)
        .field("moneyStyle", &C::moneyStyle)
        .field("circle", &C::circle)
        .field("loadingText", &C::loadingText)
        .field("loadingStyle", &C::loadingStyle)
        .field("isLoading", &C::isLoading)
        .field("tracks", &C::tracks)
        .field("trackOpenTexture", &C::trackOpenTexture)
        .field("trackCloseTexture", &C::trackCloseTexture)
        .field("isFreerideOpen", &C::isFreerideOpen)
        .field("lowText", &C::lowText)
        .field("mediumText", &C::mediumText)
        .field("highText", &C::highText)
        .field("buttonsText", &C::buttonsText)
        .field("gyroText", &C::gyroText)
        .field("decals", &C::decals)
        .field("particles", &C::particles)
        .field("musicVolumeText", &C::musicVolumeText)
        .field("soundVolumeText", &C::soundVolumeText)
        .field("isButtons", &C::isButtons)
        .field("isGyro", &C::isGyro)
        .field("isParticles", &C::isParticles)
        .field("isDecals", &C::isDecals)
        .field("particlesStyle", &C::particlesStyle)
        .field("decalsStyle", &C::decalsStyle)
        .field("activeTexture", &C::activeTexture)
        .field("inactiveTexture", &C::inactiveTexture)
        .field("starOnTexture", &C::starOnTexture)
        .field("starOffTexture", &C::starOffTexture)
        .field("paintText", &C::paintText);
    f.operation("Next", &C::Next)
        .operation("Prev", &C::Prev)
        .operation("RotateCar", &C::RotateCar)
        .operation("OpenShowroom", &C::OpenShowroom);
}

// ---------------------------------------------------------------- start-up

void changeCarScript::onStart() {
    eng::KeyValueStore& store = engine().store();
    // Sets normal speed whatever scale the engine's clock held on arrival.
    engine().time().timeScale = 1;

    // A missing key is written with its default, so later reads find a value. Particles start on
    // and decals off, and just the exact value 1 reads as on.
    if (!store.hasKey("isParticles")) store.setInt("isParticles", 1);
    isParticles = store.getInt("isParticles") == 1;
    particlesStyle.normal.background = isParticles ? activeTexture : inactiveTexture;

    if (!store.hasKey("isDecalsOn")) store.setInt("isDecalsOn", 0);
    isDecals = store.getInt("isDecalsOn") == 1;
    decalsStyle.normal.background = isDecals ? activeTexture : inactiveTexture;

    scene = store.getInt("scene");
    // Once the key is sure to exist, the read below gives either the stored screen or 0, the home
    // screen.
    if (!store.hasKey("scene")) store.setInt("scene", 0);
    scene = store.getInt("scene");
    // Back from the paint showroom: the jeep that was painted.
    if (const int painted = takeShowroomReturnJeep(); painted >= 0) carIndex = painted;
    // The free-ride message belongs to the home screen; arriving on another
    // screen (back from a race) must not leave that screen hidden behind it.
    if (scene != 0) isFreerideOpen = false;

    if (!store.hasKey("language")) store.setInt("language", 0);
    language = storedLanguage(engine());

    playerMoney = store.hasKey("playerMoney") ? store.getInt("playerMoney") : 0;

    // drawOptions compares its sliders with these two values to notice a movement, so they must
    // hold the stored volumes before the first pass.
    musicVolume = storedVolume(engine(), kMusicVolumeKey);
    soundVolume = storedVolume(engine(), kSoundVolumeKey);

    // Even locations open the jeeps: location 2 jeep 2, 4 jeep 3, 6 jeep 4, 8 jeep 5.
    for (int location : {2, 4, 6, 8}) {
        std::string track = "track" + std::to_string(location);
        // The key is set here and not cleared, so a jeep once opened stays open whatever the
        // location's key holds later.
        if (store.hasKey(track) && store.getInt(track) == 1)
            store.setInt("car" + std::to_string(location / 2 + 1) + "open", 1);
    }
    // Runs after the loop above because it reads the keys written there. It starts at 1, which
    // leaves entry 0 as the scene data set it; i = 1 reads "car2open".
    for (size_t i = 1; i < carLocked.size(); ++i) {
        std::string key = "car" + std::to_string(i + 1) + "open";
        // The conditional takes the whole && expression as its test: a present, non-zero key gives
        // 0 (open), anything else 1 (locked).
        carLocked[i] = store.hasKey(key) && store.getInt(key) != 0 ? 0 : 1;
    }

    // The index can come from scene data or from the showroom, so it is checked against both the
    // count and the existing jeeps before ShowCar builds a path from it.
    if (carIndex < 0 || carIndex >= carsCount || !jeepExists(carIndex)) {
        eng::Log::warning("garage: jeep index " + std::to_string(carIndex) +
                          " names no jeep; showing the first jeep");
        carIndex = 0;
    }
    ShowCar();

    // Both values are drawn anew at each start of the garage, so a visit to the showroom changes
    // them too.
    store.setInt("isRain", engine().random().range(0, 3));
    store.setInt("isDay", engine().random().range(0, 3));

    // Location 1 is always open; location N opens when "track<N>" holds exactly 1.
    const size_t locations =
        std::min({tracks.size(), trackOpenTexture.size(), trackCloseTexture.size(), size_t{12}});
    // The count is the shortest of the three lists, at most 12, so no index runs past an end: 10
    // styles with 12 textures of each kind give 10. Location 1 gets its open picture here, the
    // rest start as locked.
    for (size_t i = 0; i < locations; ++i)
        tracks[i].normal.background = i == 0 ? trackOpenTexture[i] : trackCloseTexture[i];
    for (size_t n = 2; n <= locations; ++n) {
        std::string track = "track" + std::to_string(n);
        if (store.hasKey(track) && store.getInt(track) == 1)
            tracks[n - 1].normal.background = trackOpenTexture[n - 1];
    }

    // Without a stored value the distance keeps its default of 100, which drawOptions stores when
    // the player leaves through Back.
    if (store.hasKey("cameraFar")) cameraFar = store.getFloat("cameraFar");
    // One key holds both control flags as opposites: 0 means tilt, anything else on-screen
    // buttons. With no key, the flags keep the values they already have.
    if (store.hasKey("isButtons")) {
        isButtons = store.getInt("isButtons") != 0;
        isGyro = store.getInt("isButtons") == 0;
    }
}

void changeCarScript::ShowCar() {
    // The old model goes and the reference is emptied before the new prefab is looked up. If that
    // lookup fails, currentVhicle is therefore empty rather than pointing at a destroyed object,
    // and RotateCar tests for that.
    if (currentVhicle) engine().destroy(currentVhicle.get());
    currentVhicle.reset();
    const eng::Prefab* jeep = eng::loadPrefab(jeepPrefabPath(carIndex));
    if (!jeep) return;
    currentVhicle.reset(
        eng::instantiate(engine(), *jeep, transform().position(), transform().rotation()));
}

// ---------------------------------------------------------------- GUI

void changeCarScript::AutoResize(float screenWidth, float screenHeight) {
    // Without a screen service (bare test engines) the canvas is drawn 1:1. The
    // canvas lies below the screen's top inset (a banner over the game).
    const eng::Screen* screen = eng::Screen::of(engine());
    const eng::Rect area =
        screen ? screen->layoutArea() : eng::Rect(0, 0, screenWidth, screenHeight);
    // The two axes scale separately. A 960 x 600 area starting at y = 40 gives factors 2 and
    // 1.875, so canvas point (240, 160) lands on (480, 340).
    eng::Gui::of(engine())->setMatrix(
        eng::Mat4::trs({0, area.y, 0}, eng::Quat::identity(),
                       {area.width / screenWidth, area.height / screenHeight, 1}));
}

const std::string& changeCarScript::text(const Texts& texts) const {
    // The lookup happens on each draw, so a press on a language button changes the captions
    // without reloading the scene.
    return textIn(texts, language);
}

std::string changeCarScript::moneyCaption() const {
    return text(moneyText) + std::to_string(playerMoney) + "$";
}

void changeCarScript::onGui() {
    // AutoResize and the draw methods dereference the Gui without testing it, so this return has
    // to come before them.
    if (!eng::Gui::of(engine())) return;
    AutoResize(480, 320);
    // A button that changes `scene` lets the new screen draw later in this pass.
    if (scene == 0) drawHome();
    // The tests run in rising order, so moving forward shows at once: career sets 1 and the jeep
    // screen is drawn in this same pass. Moving back to a lower number waits for the next pass.
    if (scene == 1 && !isFreerideOpen) drawJeep();
    if (scene == 2 && !isFreerideOpen && !drawLocations()) return;
    if (scene == 3 && !isFreerideOpen) drawOptions();
}

void changeCarScript::drawHome() {
    eng::Gui& gui = *eng::Gui::of(engine());
    eng::KeyValueStore& store = engine().store();
    // While the free-ride message is up, the home buttons are not drawn, so a click on the message
    // cannot also press a button beneath it.
    if (!isFreerideOpen) {
        if (gui.button(Rect(180, 75, 40, 15), "", englishButton)) {
            // The store carries the choice to other scenes, while the member changes the captions
            // drawn here.
            store.setInt("language", 0);
            language = 0;
        }
        if (gui.button(Rect(260, 75, 40, 15), "", russianButton)) {
            store.setInt("language", 1);
            language = 1;
        }
        if (gui.button(Rect(160, 130, 160, 30), text(career), buttons)) {
            // Career and free ride both lead to the jeep screen; this key is what later tells Next
            // which of them was chosen.
            store.setInt("isFreeRide", 0);
            scene = 1;
        }
        if (gui.button(Rect(160, 180, 160, 30), text(options), buttons)) scene = 3;
        // Free ride opens with location 4; until then the button explains that.
        if (gui.button(Rect(160, 230, 160, 30), text(freeRide), buttons)) {
            if (store.hasKey("track4") && store.getInt("track4") == 1) {
                store.setInt("isFreeRide", 1);
                scene = 1;
            } else {
                isFreerideOpen = true;
            }
        }
        if (gui.button(Rect(440, 30, 25, 25), "", exitButton)) {
            scene = 0;
            // Commits before quitting, so the settings and choices put in the store are handed
            // over for saving first.
            store.commit();
            engine().quit();
        }
    }
    // A fresh test instead of an else: a free-ride press above raises the flag, and the message
    // then appears in the same pass.
    if (scene == 0 && isFreerideOpen) {
        if (gui.button(Rect(120, 80, 240, 160), text(freerideLocked), messages))
            isFreerideOpen = false;
    }
}

void changeCarScript::drawJeep() {
    eng::Gui& gui = *eng::Gui::of(engine());
    // Makes the next garage start open on the home screen. The showroom's Back stores 1 to ask for
    // this screen, and this write uses that request up, so it works for one return.
    engine().store().setInt("scene", 0);
    if (gui.button(Rect(20, 130, 30, 30), "", buttonLeft)) {
        // Browsing wraps at both ends: with 5 jeeps, left from 0 goes to 4 and right from 4 goes
        // to 0. Locked jeeps are shown as well.
        carIndex = carIndex <= 0 ? carsCount - 1 : carIndex - 1;
        ShowCar();
    }
    if (gui.button(Rect(430, 130, 30, 30), "", buttonRight)) {
        carIndex = carIndex >= carsCount - 1 ? 0 : carIndex + 1;
        ShowCar();
    }
    if (gui.button(Rect(6, 285, 70, 30), text(back), buttons)) scene = 0;
    // The money earned on errands, small, beside the back button.
    gui.label(Rect(82, 293, 122, 20), moneyCaption(), moneyStyle);

    // carLocked may be shorter than carsCount. A jeep without an entry counts as locked, and
    // `known` also guards the indexing below.
    const bool known = carIndex >= 0 && static_cast<size_t>(carIndex) < carLocked.size();
    const bool locked = !known || carLocked[static_cast<size_t>(carIndex)] != 0;
    // The && chain stops before the button call for a locked jeep, so Next is not even drawn then.
    if (known && !locked && gui.button(Rect(405, 285, 70, 30), text(next), buttons)) Next();
    // Small, between the money label and Next, clear of the banner at the top.
    if (known && !locked && gui.button(Rect(320, 290, 76, 24), text(paintText), buttons))
        OpenShowroom();
    // The range 1 to 4 keeps the lookup inside the four texts: carIndex 3 is the fourth jeep and
    // takes entry 2, car4Locked.
    if (known && carLocked[static_cast<size_t>(carIndex)] == 1 && carIndex >= 1 && carIndex <= 4) {
        const Texts* why[] = {&car2Locked, &car3Locked, &car4Locked, &car5Locked};
        // A message box drawn as a button so it takes the click; the press does nothing.
        gui.button(Rect(120, 80, 240, 160), text(*why[carIndex - 1]), messages);
    }
}

bool changeCarScript::drawLocations() {
    eng::Gui& gui = *eng::Gui::of(engine());
    eng::KeyValueStore& store = engine().store();
    store.setInt("scene", 0);
    // During a load the label replaces the whole screen, so neither a second location nor Back can
    // be pressed.
    if (isLoading) {
        gui.label(Rect(190, 155, 100, 30), text(loadingText), loadingStyle);
        return true;
    }
    // Four to a row: x of the columns and y of the rows, canvas units.
    static constexpr float columns[] = {66, 162, 258, 354};
    static constexpr float rows[] = {50, 120, 190};
    for (int n = 1; n <= 10; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        if (i >= tracks.size()) break;
        // Location 7 has i = 6: column 6 % 4 = 2 gives x 258 and row 6 / 4 = 1 gives y 120.
        // Locations 9 and 10 start the third row.
        Rect rect(columns[i % 4], rows[i / 4], 60, 60);
        std::string track = "track" + std::to_string(n);
        const bool open = n == 1 || (store.hasKey(track) && store.getInt(track) == 1);
        const bool pressed = gui.button(rect, "", tracks[i]);
        // Stars are drawn after the button so that they lie on top of its picture.
        if (open) drawStars(rect, storedStars(store, n));
        // A locked location's button is inert.
        if (!pressed || !open) continue;
        // Location 1 is stored as 0 and the others under their own number, yet the scene loaded
        // below is named by n itself: location 1 stores 0 and loads "1".
        store.setInt("locationIndex", n == 1 ? 0 : n);
        isLoading = true;
        engine().loadScene(std::to_string(n));
    }
    if (gui.button(Rect(6, 285, 70, 30), text(back), buttons)) {
        scene = 1;
        // Ends onGui's pass here; the jeep screen, tested earlier in that pass, appears in the
        // next one.
        return false;
    }
    return true;
}

void changeCarScript::drawStars(const Rect& button, int earned) {
    constexpr float kStar = 15; // canvas units
    eng::Gui& gui = *eng::Gui::of(engine());
    // For the button at (66, 50), 60 x 60, the stars sit at y = 50 + 60 - 15 - 2 = 93 and start at
    // x = 66 + (60 - 45) / 2 = 73.5, a row centred 2 units above the lower edge. With earned = 2
    // the first two are lit.
    const float y = button.y + button.height - kStar - 2;
    const float x0 = button.x + (button.width - 3 * kStar) / 2;
    for (int s = 0; s < 3; ++s)
        gui.drawTexture(Rect(x0 + s * kStar, y, kStar, kStar),
                        (s < earned ? starOnTexture : starOffTexture).get());
}

void changeCarScript::drawOptions() {
    eng::Gui& gui = *eng::Gui::of(engine());
    eng::KeyValueStore& store = engine().store();
    store.setInt("scene", 0);

    // Quality levels index the platform's list, 0 the lowest; low, medium and high
    // are levels 0, 3 and 4. A toggle acts on every pass while it reads on.
    struct Quality {
        Rect rect;
        const Texts* caption;
        int level;
    };
    const Quality qualities[] = {{Rect(170, 10, 140, 40), &lowText, 0},
                                 {Rect(170, 60, 140, 40), &mediumText, 3},
                                 {Rect(170, 110, 140, 40), &highText, 4}};
    eng::QualitySettings* quality = eng::QualitySettings::of(engine());
    for (const Quality& q : qualities) {
        // The level is read again for each toggle, so after a press on low the high toggle is
        // drawn from the new level and does not set its own again. At a level not listed, none
        // reads on.
        bool on = quality && quality->level() == q.level;
        if (gui.toggle(q.rect, on, text(*q.caption), buttons) && quality)
            quality->setLevel(q.level);
    }

    // Each branch updates both flags at once, so the second toggle already sees the first one's
    // result. If buttons is pressed while tilt is on, this branch runs first and the one below
    // then overrides it. Clicking the scheme in use does not switch it off, as no branch handles a
    // false result.
    if (gui.toggle(Rect(80, 160, 130, 40), isGyro, text(gyroText), buttons)) {
        store.setInt("isButtons", 0);
        isButtons = false;
        isGyro = true;
    }
    if (gui.toggle(Rect(260, 160, 130, 40), isButtons, text(buttonsText), buttons)) {
        store.setInt("isButtons", 1);
        isButtons = true;
        isGyro = false;
    }

    // A plain button that flips the flag once per press; its style carries the on or off look. The
    // stored 1 or 0 is what onStart reads back.
    if (gui.button(Rect(80, 220, 130, 40), text(particles), particlesStyle)) {
        isParticles = !isParticles;
        store.setInt("isParticles", isParticles ? 1 : 0);
        particlesStyle.normal.background = isParticles ? activeTexture : inactiveTexture;
        particlesStyle.normal.textColor = isParticles ? eng::Color::black() : eng::Color::white();
    }
    if (gui.button(Rect(260, 220, 130, 40), text(decals), decalsStyle)) {
        isDecals = !isDecals;
        store.setInt("isDecalsOn", isDecals ? 1 : 0);
        decalsStyle.normal.background = isDecals ? activeTexture : inactiveTexture;
    }
    // Volumes apply while the thumb moves, so the player hears the level being set.
    float music = gui.horizontalSlider(Rect(330, 34, 140, 24), musicVolume, 0, 1);
    float sound = gui.horizontalSlider(Rect(330, 94, 140, 24), soundVolume, 0, 1);
    gui.label(Rect(330, 12, 140, 20), text(musicVolumeText));
    gui.label(Rect(330, 72, 140, 20), text(soundVolumeText));
    // The comparison is exact, so the store is written just in passes where a slider value differs
    // from the one held. Both volumes are saved together even if one moved.
    if (music != musicVolume || sound != soundVolume) {
        musicVolume = music;
        soundVolume = sound;
        storeVolumes(engine(), musicVolume, soundVolume);
    }

    if (gui.button(Rect(6, 285, 70, 30), text(back), buttons)) {
        store.setFloat("cameraFar", cameraFar);
        scene = 0;
    }
}

// ---------------------------------------------------------------- operations

void changeCarScript::Next() {
    eng::KeyValueStore& store = engine().store();
    // The home screen writes 0 for career and 1 for free ride before this can be reached from its
    // buttons; another value leaves the screen as it is.
    switch (store.getInt("isFreeRide")) {
    case 0:
        store.setInt("carIndex", carIndex);
        scene = 2;
        break;
    case 1:
        store.setInt("carIndex", carIndex);
        scene = 2;
        // Free ride skips the choice of location: screen 2 with this flag set shows just the
        // loading label while the landscape loads.
        isLoading = true;
        engine().loadSceneAsync("landscape");
        break;
    default:
        break;
    }
}

void changeCarScript::OpenShowroom() {
    // Stored before the load because ShowroomStand reads its jeep from the store. There is no lock
    // test here; drawJeep offers the button for open jeeps alone.
    engine().store().setInt("carIndex", carIndex);
    engine().loadScene("showroom");
}

void changeCarScript::Prev() {
    scene = 0;
}

void changeCarScript::RotateCar() {
    if (circle) circle->transform().rotate({0, 1, 0});
    if (!currentVhicle) return;
    // About the jeep's own vertical axis through the middle of its model, where its
    // origin (near the rear bumper) is not, so it turns in place on the turntable.
    eng::Transform& t = currentVhicle->transform();
    const eng::JeepModel* model = currentVhicle->getComponent<eng::JeepModel>();
    // A vehicle without a JeepModel turns about its own origin, as the centre is then zero.
    const eng::Vec3 centre = model ? model->modelOrigin : eng::Vec3{};
    // The middle's world position has to be taken before the turn. With the centre 2 units from
    // the origin, 1 degree would swing it about 0.035 units sideways (2 x sin 1°); the last line
    // moves the jeep back by that difference.
    const eng::Vec3 middle = t.transformPoint(centre);
    t.rotate({0, 1, 0});
    t.setPosition(t.position() + (middle - t.transformPoint(centre)));
}

} // namespace offroad
