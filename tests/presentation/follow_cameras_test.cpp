// The follow camera and what aims it, the C-key camera switcher and the M-key map camera.
#include "fake_input.h"
#include "platform/core/engine.h"
#include "platform/data/json.h"
#include "platform/math/mathf.h"
#include "platform/packages/ads/advertisement.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "presentation/camera_control.h"
#include "presentation/follow_target_car.h"
#include "presentation/mini_map_camera_control.h"
#include "presentation/set_target_car.h"
#include "support/scene_fixture.h"

#include <optional>

using namespace offroad;
using namespace offroad::testing;
using eng::Json;
using eng::Vec3;
using eng::ads::Advertisement;

namespace {

// Leaves y out, so the camera's height easing does not disturb a check of its radius.
float horizontalDistance(Vec3 a, Vec3 b) {
    return Vec3(a.x - b.x, 0, a.z - b.z).magnitude();
}

// Scenes of these tests get the fake input, so keys can be pressed frame by frame.
class CamerasFixture : public SceneFixture {
protected:
    // input is a member of this class and dies before the base fixture that holds the host. The
    // real service goes back first, so the engine is not left pointing at a destroyed object.
    ~CamerasFixture() override {
        if (realInput_) engine().setService<eng::Input>(realInput_);
    }
    void load(const Json& objects) {
        // Remembers the real service only while the fake is not yet installed. On a second load
        // the engine already holds &input, and saving that would make the destructor put the fake
        // back.
        if (engine().service<eng::Input>() != &input) realInput_ = engine().service<eng::Input>();
        // Done before loadInline, so that whatever the scene's components look up while loading is
        // already the fake.
        engine().setService<eng::Input>(&input);
        loadInline(Json{{"objects", objects}}.dump());
    }
    // Runs one frame with the key down.
    void press(bool FakeInput::*key) {
        // The flag must drop again after the frame, because FakeInput keeps it and the next step
        // would count as another press.
        input.*key = true;
        step(1);
        input.*key = false;
    }
    eng::Transform& at(const std::string& name) { return find(name)->transform(); }
    // A fresh engine, for a table of cases each with its own store.
    void restart() {
        // The saved pointer came from the engine about to be replaced, so it is handed back and
        // forgotten. The next load then saves the new engine's own service.
        if (realInput_) engine().setService<eng::Input>(realInput_);
        realInput_ = nullptr;
        // The new host is built from the old one's options before the assignment destroys the old
        // one. Anything found in the old engine must be looked up again afterwards.
        host_ = std::make_unique<GameHost>(host().options());
    }

    FakeInput input;

private:
    eng::Input* realInput_ = nullptr;
};

// ---------------------------------------------------------------- followTargetCar

class FollowTargetCarTest : public CamerasFixture {
protected:
    // Yaws are in degrees. Only the target is set on the component, so the tests' figures rest on
    // its defaults: 4 units behind, 1.5 above, and rates of 3 for the heading and 2 for the
    // height.
    void loadFollow(Vec3 carPosition, float carYaw, Vec3 cameraPosition, float cameraYaw) {
        load(Json::array({
            {{"name", "Car"},
             {"position", {carPosition.x, carPosition.y, carPosition.z}},
             {"rotation", {0, carYaw, 0}}},
            {{"name", "Cam"},
             {"position", {cameraPosition.x, cameraPosition.y, cameraPosition.z}},
             {"rotation", {0, cameraYaw, 0}},
             {"components",
              Json::array({{{"class", "followTargetCar"}, {"fields", {{"target", "Car"}}}}})}},
        }));
    }
    // Dereferences without a check, so loadFollow must have run first.
    followTargetCar& follow() { return *find("Cam")->getComponent<followTargetCar>(); }
};

TEST_F(FollowTargetCarTest, MovesHeadingAndHeightByTheirOwnFractionsOfTheWay) {
    // The first frame of the load already placed the camera once; place it again by hand.
    loadFollow({0, 2, 0}, 0, {10, 0, 0}, 90);
    eng::Transform& cam = at("Cam");
    cam.setPosition({10, 0, 0});
    cam.setEulerAngles({0, 90, 0});
    const float dt = 0.1f;
    step(1, dt);
    // Heading 90 -> 0 by 3 x 0.1 of the way: 63 degrees; height 0 -> 3.5 by 2 x 0.1: 0.7 m.
    const float heading = 63 * eng::kDeg2Rad;
    // The offset is 4 units against the heading, about (-3.56, 0.7, -1.82); the car stands at x =
    // z = 0, so nothing is added. The distance is not eased: the camera starts 10 units away and
    // lands on the 4-unit circle within one frame.
    Vec3 expected{-4 * std::sin(heading), 0.7f, -4 * std::cos(heading)};
    EXPECT_NEAR(cam.position().x, expected.x, 1e-3f);
    EXPECT_NEAR(cam.position().y, expected.y, 1e-3f);
    EXPECT_NEAR(cam.position().z, expected.z, 1e-3f);
    EXPECT_NEAR(follow().lastPosition().y, 0.7f, 1e-3f);
    // It looks at the car's origin.
    Vec3 toCar = (Vec3{0, 2, 0} - cam.position()).normalized();
    // A dot product of 0.9999 allows an error of about 0.8 degrees.
    EXPECT_GT(cam.forward().dot(toCar), 0.9999f);
}

TEST_F(FollowTargetCarTest, ACarTurningOnTheSpotSwingsTheCameraAroundItSmoothly) {
    // The camera starts where it should rest, 4 units behind and 1.5 above the car, so whatever
    // moves after the first 30 frames comes from the car's change.
    loadFollow({5, 1, 5}, 0, {5, 2.5f, 1}, 0);
    step(30);
    eng::Transform& car = at("Car");
    eng::Transform& cam = at("Cam");
    EXPECT_NEAR(horizontalDistance(cam.position(), car.position()), 4, 1e-3f);
    // The car spins half round in place while the ground lifts it 2 m.
    car.setEulerAngles({0, 180, 0});
    car.setPosition({5, 3, 5});
    // Half a turn is the widest gap possible, so it serves as the bound for the first frame.
    float previousGap = 180, firstStepGap = 0;
    for (int frame = 0; frame < 240; ++frame) {
        step(1);
        // Measured the short way round, so it does not matter whether the camera swings through 90
        // or through 270.
        float gap = std::fabs(eng::deltaAngle(cam.eulerAngles().y, 180));
        EXPECT_LE(gap, previousGap + 1e-3f) << "the heading closes in, never overshoots";
        if (frame == 0) firstStepGap = gap;
        previousGap = gap;
        EXPECT_NEAR(horizontalDistance(cam.position(), car.position()), 4, 1e-3f)
            << "the camera stays on its circle around the car";
    }
    // At 3 per second a frame of 1/60 s covers 5 % of the way: 9 of 180 degrees, leaving about
    // 171.
    EXPECT_GT(firstStepGap, 170) << "one frame moves the heading only a small step";
    EXPECT_LT(previousGap, 1) << "after 4 s the camera is behind the turned car";
    // With a yaw of 180 the car's back points towards +z, so behind it is 5 + 4 = 9.
    EXPECT_NEAR(cam.position().z, 5 + 4, 0.1f);
    EXPECT_NEAR(cam.position().y, 3 + 1.5f, 0.01f) << "the height followed the ground";
}

TEST_F(FollowTargetCarTest, WithoutATargetTheCameraStaysPut) {
    loadFollow({0, 0, 0}, 0, {1, 2, 3}, 45);
    follow().target.reset();
    // Loading already ran the camera with a target, so the position is set again before the frames
    // that count.
    at("Cam").setPosition({1, 2, 3});
    step(5);
    EXPECT_EQ(at("Cam").position(), Vec3(1, 2, 3));
}

// ---------------------------------------------------------------- setTargetCar, selectCarScript

TEST_F(CamerasFixture, TheStoredJeepChoiceAimsTheFollowCamera) {
    struct Case {
        const char* name;
        const char* aimer;          // the component that aims: setTargetCar or selectCarScript
        std::optional<int> stored;  // the stored "carIndex", absent when empty
        const char* expectedTarget; // the scene aims the camera at "B" to start with
    };
    // Index 7 is not clamped to the last of the three jeeps; the scene's B stays. In the last row
    // 0 is stored but the component's own carIndex is 2: the result C shows that the stored key
    // only switches the choice on, and its value is not used.
    const Case cases[] = {
        {"setTargetCar without the key takes the first jeep", "setTargetCar", std::nullopt, "A"},
        {"setTargetCar takes the stored jeep", "setTargetCar", 2, "C"},
        {"setTargetCar ignores a stored index no jeep has", "setTargetCar", 7, "B"},
        {"selectCarScript without the key keeps the scene's target", "selectCarScript",
         std::nullopt, "B"},
        {"selectCarScript with the key takes its own entry, not the stored one", "selectCarScript",
         0, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Stored before the scene loads, because the target is checked right after load with no
        // further step.
        if (c.stored) engine().store().setInt("carIndex", *c.stored);
        Json cars = Json::array({"A", "B", "C"});
        Json camComponents = Json::array(
            {{{"class", "Camera"}}, {{"class", "followTargetCar"}, {"fields", {{"target", "B"}}}}});
        // The two aimers are wired differently. setTargetCar sits on the camera object itself,
        // while selectCarScript sits on Aimer and names the camera in a field. In the setTargetCar
        // rows Aimer stays without components.
        Json aimerObject = {{"name", "Aimer"}};
        if (std::string(c.aimer) == "setTargetCar")
            camComponents.push_back({{"class", "setTargetCar"}, {"fields", {{"cars", cars}}}});
        else
            aimerObject["components"] =
                Json::array({{{"class", "selectCarScript"},
                              {"fields", {{"cars", cars}, {"camera", "Cam"}, {"carIndex", 2}}}}});
        load(Json::array({{{"name", "A"}, {"position", {-5, 0, 0}}},
                          {{"name", "B"}, {"position", {0, 0, 0}}},
                          {{"name", "C"}, {"position", {5, 0, 0}}},
                          {{"name", "Cam"}, {"components", camComponents}},
                          aimerObject}));
        auto* follow = find("Cam")->getComponent<followTargetCar>();
        // Must stop the test here, since the next line dereferences the target.
        ASSERT_NE(follow->target.get(), nullptr);
        EXPECT_EQ(follow->target->object().name(), c.expectedTarget);
    }
}

// ---------------------------------------------------------------- cameraControl

class CameraControlTest : public CamerasFixture {
protected:
    // `count` cameras "Cam0".. with the given enabled states, and the switcher.
    void loadCameras(std::vector<bool> enabled, int camNumber) {
        // Names and list follow the same index, so camNumber and a position in states() mean the
        // same camera.
        Json objects = Json::array(), list = Json::array();
        for (size_t i = 0; i < enabled.size(); ++i) {
            std::string name = "Cam" + std::to_string(i);
            // A vector<bool> element is a proxy, so it is converted to a real bool before it goes
            // into the JSON.
            objects.push_back({{"name", name},
                               {"components", Json::array({{{"class", "Camera"},
                                                            {"enabled", bool(enabled[i])}}})}});
            list.push_back(name);
        }
        objects.push_back(
            {{"name", "Switcher"},
             {"components",
              Json::array({{{"class", "cameraControl"},
                            {"fields", {{"cameras", list}, {"camNumber", camNumber}}}}})}});
        load(objects);
    }
    // count must not exceed the number of cameras loaded, as each one found is dereferenced.
    std::vector<bool> states(int count) {
        std::vector<bool> out;
        for (int i = 0; i < count; ++i)
            out.push_back(find("Cam" + std::to_string(i))->getComponent<eng::Camera>()->enabled());
        return out;
    }
    int camNumber() { return find("Switcher")->getComponent<cameraControl>()->camNumber; }
};

TEST_F(CameraControlTest, EachPressEnablesTheNextCameraOnlyAndWrapsAround) {
    // Two cameras on is a state that no press produces. It has to survive until the first press,
    // which then leaves only camera 1 on.
    loadCameras({true, true, false}, 0);
    step(3);
    EXPECT_EQ(states(3), (std::vector<bool>{true, true, false})) << "no press, no change";
    press(&FakeInput::cDown);
    EXPECT_EQ(camNumber(), 1);
    EXPECT_EQ(states(3), (std::vector<bool>{false, true, false}));
    press(&FakeInput::cDown);
    EXPECT_EQ(states(3), (std::vector<bool>{false, false, true}));
    // From 2 the next number would be 3, past the last camera, so it comes round to 0.
    press(&FakeInput::cDown);
    EXPECT_EQ(camNumber(), 0);
    EXPECT_EQ(states(3), (std::vector<bool>{true, false, false}));
}

TEST_F(CameraControlTest, FromTheLastOfThreeAPressGoesToTheFirst) {
    // Camera 1 is on although it is neither the old choice nor the new one, so the press has to
    // switch off every camera but the chosen one, not just the previous.
    loadCameras({false, true, true}, 2);
    press(&FakeInput::cDown);
    EXPECT_EQ(camNumber(), 0);
    EXPECT_EQ(states(3), (std::vector<bool>{true, false, false}));
}

TEST_F(CameraControlTest, ASingleCameraStaysEnabledThroughEveryPress) {
    // With one camera the next one is the same one: 0 + 1 wraps to 0. It starts disabled, so the
    // first press must turn it on, and no later press may leave it off as the old choice.
    loadCameras({false}, 0);
    for (int i = 0; i < 3; ++i) {
        press(&FakeInput::cDown);
        EXPECT_EQ(camNumber(), 0);
        EXPECT_EQ(states(1), (std::vector<bool>{true}));
    }
}

// ---------------------------------------------------------------- miniMapCameraControl

class MapCameraTest : public CamerasFixture {
protected:
    void loadMap(bool withCamera = true, bool cameraEnabled = false) {
        Json components = Json::array({{{"class", "miniMapCameraControl"}}});
        if (withCamera)
            components.insert(components.begin(),
                              Json::object({{"class", "Camera"}, {"enabled", cameraEnabled}}));
        load(Json::array({{{"name", "MapCamera"}, {"components", components}}}));
    }
    eng::Camera* camera() { return find("MapCamera")->getComponent<eng::Camera>(); }
    miniMapCameraControl& map() { return *find("MapCamera")->getComponent<miniMapCameraControl>(); }
    float timeScale() { return engine().time().timeScale; }
};

TEST_F(MapCameraTest, TheMapIsASquareInTheMiddleOfTheScreenBelowTheBanner) {
    struct Case {
        int width, height;
        bool banner; // the advert banner is up: 50 pixels at the top at 96 dpi
        eng::Rect expected;
    };
    // With h as the screen height less the banner, the side is h - 20, y is 10 and x is (width -
    // h) / 2. For 800x480 with the banner h is 430, which gives a side of 410 and an x of 185.
    for (const Case& c :
         {Case{1280, 720, false, {280, 10, 700, 700}}, Case{800, 600, false, {100, 10, 580, 580}},
          Case{800, 480, true, {185, 10, 410, 410}}, Case{1280, 720, true, {305, 10, 650, 650}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.banner ? " with the banner" : ""));
        restart();
        // Fetched after restart, since each case has its own engine and screen.
        eng::Screen& screen = *eng::Screen::of(engine());
        // Size and dpi come before loadMap, because the rectangle is read straight after loading.
        screen.setSize(c.width, c.height);
        screen.setDpi(96);
        if (c.banner) {
            // Up before the race, as the garage leaves it.
            Advertisement& network = *Advertisement::of(engine());
            network.initialize("1486550", true);
            // The network needs its readyDelay before it can serve a banner; the extra 0.1 s makes
            // sure the wait is over.
            stepSeconds(network.settings.readyDelay + 0.1f);
            network.setBannerPosition(eng::ads::BannerPosition::TopCenter);
            network.showBanner("banner");
            step();
            // The banner rows are worked out for an inset of exactly 50, so without it the checks
            // below would mean nothing.
            ASSERT_FLOAT_EQ(screen.topInset(), 50);
        }
        loadMap();
        eng::Rect r = camera()->pixelRect();
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_NEAR(r.width, c.expected.width, 0.01f);
        EXPECT_NEAR(r.height, c.expected.height, 0.01f);
        // y counts up from the bottom, so yMax is the top edge: 10 + 410 = 420 against a limit of
        // 430 in the 800x480 row.
        EXPECT_LE(r.yMax(), c.height - screen.topInset()) << "the top edge stays below the banner";
        EXPECT_EQ(map().screenWidth, float(c.width));
    }
}

TEST_F(MapCameraTest, MShowsTheMapAndPausesThenHidesItAndAlwaysResumesAtFullSpeed) {
    // The camera starts enabled, so a toggle that merely inverted the camera's state would hide
    // the map on the first press.
    loadMap(true, /*cameraEnabled=*/true);
    engine().time().timeScale = 0.5f; // the end-of-race slow motion, say
    press(&FakeInput::mDown);
    EXPECT_TRUE(map().mapShown()) << "the first press shows the map, whatever the camera was";
    EXPECT_TRUE(camera()->enabled());
    EXPECT_EQ(timeScale(), 0);
    step(5);
    EXPECT_EQ(timeScale(), 0) << "the game stays paused while the map is up";
    // The key has to work at a time scale of 0, or the map could not be closed again.
    press(&FakeInput::mDown);
    EXPECT_FALSE(map().mapShown());
    EXPECT_FALSE(camera()->enabled());
    // The scale from before the pause is not remembered: it was 0.5 and comes back as 1.
    EXPECT_EQ(timeScale(), 1);
    // The HUD button does what M does.
    map().OnMapClick();
    // The click acts at once, with no frame in between, whereas the key is only read during a
    // step.
    EXPECT_EQ(timeScale(), 0);
    map().OnMapClick();
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(MapCameraTest, WithoutACameraThePressDoesNothing) {
    loadMap(/*withCamera=*/false);
    // Neither 0 nor 1, so both an unwanted pause and an unwanted resume would show.
    engine().time().timeScale = 0.5f;
    press(&FakeInput::mDown);
    EXPECT_FALSE(map().mapShown());
    EXPECT_EQ(timeScale(), 0.5f);
}

} // namespace
