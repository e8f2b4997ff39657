// The test-drive scene: the chosen jeep at the spawn point with the camera on
// it, the ground patches and walls, and the touch and tilt controls.
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/packages/vehicle/touch_drive_buttons.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/ground_surface.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/screen.h"
#include "presentation/car_cameras.h"
#include "support/scene_fixture.h"
#include "vehicles/car_control.h"

using namespace offroad;
using namespace offroad::testing;
using eng::Vec3;

namespace {

// Loads the real test-drive scene and drives its jeep through simulated input, then reads back the
// vehicle, body, camera and buttons. start() has to come first: it stores the settings, loads the
// scene and fills the three pointers that place() and surfaceUnder() use. Input set by a test
// takes effect in the steps that follow it, so the checks come after at least one step. Calling
// start() again loads the scene anew and replaces the pointers.
class TestDrive : public SceneFixture {
protected:
    // Loads the test drive with the stored carIndex (absent when nullptr).
    void start(const int* carIndex = nullptr, int isButtons = -1) {
        // Both settings are stored before the scene loads, because the jeep and the steering
        // scheme are chosen from them. carIndex is a pointer since -1 is itself a value under
        // test; for isButtons a negative number means leave the store alone.
        if (carIndex) engine().store().setInt("carIndex", *carIndex);
        if (isButtons >= 0) engine().store().setInt("isButtons", isButtons);
        loadScene("testdrive");
        step(2, 0.02f);
        // Without a vehicle in the scene all three pointers end up null instead of keeping those
        // of the scene before.
        vehicle = engine().findComponent<eng::VehicleController>();
        jeep = vehicle ? &vehicle->object() : nullptr;
        body = jeep ? jeep->getComponent<eng::RigidBody>() : nullptr;
    }
    eng::Input& input() { return *eng::Input::of(engine()); }
    // Screen pixels of a point of the 480 x 320 GUI canvas.
    eng::Vec2 screenAt(const eng::Rect& canvasRect) {
        // Takes the centre of the rectangle and scales each axis by itself: a rectangle at x 400,
        // 60 wide, has its centre at 430, which is pixel 860 on a screen 960 wide. Without a
        // Screen the scale is 1.
        const eng::Screen* s = eng::Screen::of(engine());
        float w = s ? static_cast<float>(s->width()) : 480,
              h = s ? static_cast<float>(s->height()) : 320;
        return {(canvasRect.x + canvasRect.width / 2) * w / 480,
                (canvasRect.y + canvasRect.height / 2) * h / 320};
    }
    // Puts the jeep at rest somewhere, facing +z.
    void place(Vec3 p) {
        body->teleport(p, eng::Quat::identity());
        // Clears the speed left from earlier driving; the 0.6 s after it lets the jeep drop onto
        // its wheels and the ground under it take effect.
        body->stop();
        step(30, 0.02f);
    }
    // Samples the first wheel only, and gives null while that wheel is in the air, so it is asked
    // after place() has settled the jeep.
    const eng::GroundSurface* surfaceUnder() {
        std::vector<eng::WheelCollider*> wheels;
        jeep->getComponentsInChildren(wheels);
        eng::WheelHit hit;
        return wheels.front()->getGroundHit(hit) ? hit.surface : nullptr;
    }

    eng::VehicleController* vehicle = nullptr;
    eng::Object* jeep = nullptr;
    eng::RigidBody* body = nullptr;
};

} // namespace

TEST_F(TestDrive, CreatesTheStoredJeepAtTheSpawnPointAndHandsItToTheCamera) {
    struct Case {
        int stored; // -100: absent
        const char* jeep;
        bool warns;
    } cases[] = {{-100, "carJeep1", false},
                 {2, "carJeep3", false},
                 {4, "carJeep5", false},
                 {5, "carJeep1", true},
                 {-1, "carJeep1", true}};
    // Indexes count from 0 and jeep names from 1, so 2 gives carJeep3. 5 and -1 fall outside 0 to
    // 4 and give the first jeep with one warning. The absent case runs first because start() never
    // removes a stored index.
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Made before start() to catch the warnings of loading, and anew for each case so that
        // counts don't add up.
        eng::LogCapture log;
        if (c.stored == -100)
            start();
        else
            start(&c.stored);
        ASSERT_NE(jeep, nullptr);
        EXPECT_EQ(jeep->name(), c.jeep);
        EXPECT_EQ(log.count(eng::LogLevel::Warning, "carIndex"), c.warns ? 1 : 0);
        EXPECT_TRUE(vehicle->canControl);
        EXPECT_LT(eng::distance(jeep->transform().position(),
                                find("PlayerSpawn")->transform().position()),
                  1.0f);
        auto* rig = find("MainCamera")->getComponent<CarCameras>();
        ASSERT_NE(rig, nullptr);
        EXPECT_EQ(rig->target.get(), &jeep->transform());
        step(30, 0.02f);
        EXPECT_EQ(rig->followed(), &jeep->transform());
    }
}

TEST_F(TestDrive, MudAndSnowSlowTheJeepAndChangeItsGround) {
    start();
    place({26, 0.8f, 40}); // the mud patch
    ASSERT_NE(surfaceUnder(), nullptr);
    EXPECT_EQ(surfaceUnder()->name, "mud");
    EXPECT_FLOAT_EQ(body->drag, 3);
    place({66, 0.8f, 40}); // the snow patch
    EXPECT_EQ(surfaceUnder()->name, "snow");
    // Exactly 1 straight after the mud's 3: the patches' drags replace each other and do not add
    // up to 4.
    EXPECT_FLOAT_EQ(body->drag, 1);
    place({0, 0.8f, -20}); // grass again
    EXPECT_EQ(surfaceUnder()->name, "grass");
    EXPECT_LT(body->drag, 0.1f);
}

TEST_F(TestDrive, WallsStopTheJeepDamageItAndSoundTheCrash) {
    start();
    place({-27, 0.8f, 75}); // straight at the first wall (z 95)
    auto* car = jeep->getComponent<CarControl>();
    float hitPoints = car->hitPoints;
    input().overrideAxis("Vertical", 1);
    bool crashSound = false;
    // Looks after every step, since a one-shot sound object may be gone again by the end of the
    // run.
    for (int i = 0; i < 250 && !crashSound; ++i) {
        step(1, 0.02f);
        crashSound = engine().find("OneShotAudio") != nullptr;
    }
    EXPECT_TRUE(crashSound);
    // The throttle is still held for these two seconds, so the jeep keeps pushing against the
    // wall.
    step(100, 0.02f);
    EXPECT_LT(jeep->transform().position().z, 95) << "the wall is solid";
    EXPECT_LT(car->hitPoints, hitPoints);
}

TEST_F(TestDrive, TouchPedalsAndSteeringButtonsCountEveryFinger) {
    start();
    auto* buttons = engine().service<eng::TouchDriveButtons>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->steeringShown());
    input().touchDown(1, screenAt(buttons->gasRect));
    input().touchDown(2, screenAt(buttons->rightRect));
    step(1, 0.02f);
    EXPECT_TRUE(buttons->gasHeld());
    EXPECT_TRUE(buttons->rightHeld());
    EXPECT_FLOAT_EQ(buttons->vertical(), 1);
    EXPECT_FLOAT_EQ(buttons->steer(), 1);
    step(100, 0.02f);
    EXPECT_GT(vehicle->speedKmh(), 10);
    EXPECT_GT(vehicle->steerAngle(), 1);
    input().touchUp(1, screenAt(buttons->gasRect));
    input().touchUp(2, screenAt(buttons->rightRect));
    step(1, 0.02f);
    EXPECT_FLOAT_EQ(buttons->vertical(), 0);
    EXPECT_FLOAT_EQ(buttons->steer(), 0);
    // The mouse holds a pedal too.
    input().setMousePosition(screenAt(buttons->brakeRect));
    // Both fingers are up by now, so only the mouse can be holding the brake.
    input().setMouseButton(0, true);
    step(1, 0.02f);
    EXPECT_TRUE(buttons->brakeHeld());
    input().setMouseButton(0, false);
}

TEST_F(TestDrive, TiltSchemeSteersByTheAccelerometerAndHidesTheSteeringButtons) {
    const int jeepIndex = 0;
    start(&jeepIndex, /*isButtons=*/0);
    auto* buttons = engine().service<eng::TouchDriveButtons>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->steeringShown());
    // Presses where the hidden left button would be, to show that it takes no touches.
    input().touchDown(1, screenAt(buttons->leftRect));
    input().touchDown(2, screenAt(buttons->gasRect));
    // A phone in landscape (its right edge up) with the picture's right edge dipped
    // by 25 degrees.
    eng::Screen::of(engine())->setOrientation(eng::DisplayOrientation::Landscape);
    // 0.436 rad is 25 degrees, which gives about 0.91 g along x and 0.42 g along y; that much roll
    // is expected to steer almost fully.
    input().setAcceleration(true, std::cos(0.436f), std::sin(0.436f), 0);
    step(2, 0.02f);
    EXPECT_FALSE(buttons->leftHeld()) << "no steering buttons with tilt steering";
    EXPECT_TRUE(buttons->gasHeld()) << "the pedals stay";
    EXPECT_GT(vehicle->steerInput(), 0.9f);
    input().setAcceleration(false, 0, 0, 0);
    step(2, 0.02f);
    EXPECT_FLOAT_EQ(vehicle->steerInput(), 0) << "no sensor, no tilt";
}

TEST_F(TestDrive, TiltSteersByTheEdgeThatDipsWhicheverWayThePhoneIsHeld) {
    const int jeepIndex = 0;
    start(&jeepIndex, /*isButtons=*/0);
    // 25 degrees of roll, and a phone held level but leaning back 40 degrees.
    const float c = std::cos(0.436f), s = std::sin(0.436f);
    // Leaning back moves gravity from x to z, about 0.64 and 0.77 g at 40 degrees, and leaves y at
    // 0, so it must not steer.
    const float back = std::cos(0.698f), up = std::sin(0.698f);
    using O = eng::DisplayOrientation;
    struct Hold {
        const char* name;
        O orientation;
        Vec3 sensor; // SDL's axes of the device, in g
        float steer; // -1 full left, 1 full right
    };
    // The sign of y picks the side: in landscape a negative y steers left. Turning the device half
    // round negates both x and y, so when flipped the same negative y steers right.
    const Hold holds[] = {
        // Landscape, the device's right edge up: the picture's right is device -y.
        {"landscape, left edge dipped", O::Landscape, {c, -s, 0}, -1},
        {"landscape, right edge dipped", O::Landscape, {c, s, 0}, 1},
        {"landscape, leaning back", O::Landscape, {up, 0, back}, 0},
        // Turned the other way, its left edge up: the picture's right is device +y.
        {"flipped, left edge dipped", O::LandscapeFlipped, {-c, s, 0}, -1},
        {"flipped, right edge dipped", O::LandscapeFlipped, {-c, -s, 0}, 1},
        {"flipped, leaning back", O::LandscapeFlipped, {-up, 0, back}, 0},
        {"orientation unknown: as landscape", O::Unknown, {c, -s, 0}, -1},
    };
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.name);
        eng::Screen::of(engine())->setOrientation(h.orientation);
        input().setAcceleration(true, h.sensor.x, h.sensor.y, h.sensor.z);
        step(2, 0.02f);
        EXPECT_NEAR(vehicle->steerInput(), h.steer, 0.05f);
    }
}

TEST_F(TestDrive, ButtonsSchemeIgnoresTheTilt) {
    const int buttonsScheme = 1, jeepIndex = 0;
    start(&jeepIndex, buttonsScheme);
    input().setAcceleration(true, 0.3f, 0, -0.9f);
    step(2, 0.02f);
    EXPECT_FLOAT_EQ(vehicle->steerInput(), 0);
}

TEST_F(TestDrive, WallsAroundTheGroundKeepEveryJeepOnIt) {
    struct Way {
        const char* name;
        float yaw;     // degrees, 0 along +z
        Vec3 nearEdge; // 25 m short of the edge
    };
    for (const Way& w : {Way{"north", 0, {0, 1.4f, 175}}, Way{"south", 180, {20, 1.4f, -175}},
                         Way{"east", 90, {175, 1.4f, -20}}, Way{"west", 270, {-175, 1.4f, 20}}}) {
        SCOPED_TRACE(w.name);
        // A fresh load for each way, so no damage or motion carries over from the last wall.
        start();
        body->teleport(w.nearEdge, eng::Quat::euler(0, w.yaw, 0));
        body->stop();
        step(30, 0.02f);
        input().overrideAxis("Vertical", 1);
        step(400, 0.02f); // eight seconds flat out at the edge
        input().overrideAxis("Vertical", std::nanf(""));
        const Vec3 p = jeep->transform().position();
        // The start is 25 m short of the edge, which puts the edge at 200; the jeep's origin must
        // stay at least 1 m inside it.
        EXPECT_LT(std::fabs(p.x), 199.0f);
        EXPECT_LT(std::fabs(p.z), 199.0f);
        EXPECT_GT(p.y, -1.0f) << "still on the ground";
    }
}
