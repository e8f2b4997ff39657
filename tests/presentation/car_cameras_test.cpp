/*
 * Exercises CarCameras against a small inline scene holding one jeep and one camera, covering the
 * state a mode change sets and the camera pose that follows from it. A test loads the scene, picks
 * a mode with SetCamera, sets the fake input where it matters, and advances frames with step.
 * SetCamera changes flags and offsets at once, but the camera's transform moves only as frames
 * run, so pose checks come after a step and checks on damped motion after hundreds. Tables that
 * load once carry rig state from row to row; those that load inside the loop start each row
 * afresh. Input values persist until the test changes them.
 */
#include "camera_scene.h"
#include "platform/data/component_registry.h"
#include "presentation/angle_clamp.h"
#include "presentation/camera_mode_key.h"

#include <climits>

using namespace offroad;
using namespace offroad::testing;
using eng::Vec3;

namespace {

// The tolerance applies to each axis separately, so a point may be off by a little more than it
// along a diagonal.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares by the angle between the two rather than by components, because a quaternion and its
// negation describe the same rotation.
void expectSameRotation(const eng::Quat& actual, const eng::Quat& expected) {
    EXPECT_LT(eng::angleBetween(actual, expected), 0.01f);
}

// Leaves height out, since the chase views keep their distance in the ground plane and set the
// height on its own.
float horizontalDistance(Vec3 a, Vec3 b) {
    return Vec3(a.x - b.x, 0, a.z - b.z).magnitude();
}

// Adds two helpers to the camera fixture: one turns a symbolic name into the transform a mode
// should follow, the other plants recognisable offsets. Both need load() to have run, because they
// reach into the loaded scene or the rig.
class CarCamerasTest : public CameraFixture {
protected:
    // Which object a mode follows.
    enum class Follows { Jeep, OnBoard, WheelRL, BottomRight };
    // The child numbers are positions in the jeep built by cameraScene, so reordering the children
    // there breaks this mapping. Child 0 shares its name with child 1 and is deliberately not
    // returned.
    eng::Transform* followedBy(Follows f) {
        switch (f) {
        case Follows::Jeep:
            return &jeep();
        case Follows::OnBoard:
            return &marker(1);
        case Follows::WheelRL:
            return &marker(2);
        case Follows::BottomRight:
            return &marker(3);
        }
        // Reached only by a value outside the enum, since each enumerator returns from inside the
        // switch.
        return nullptr;
    }
    // Offsets no mode writes, so that "unchanged" can be seen.
    void setOffsets() {
        // 12 lies between the orbit's limits of 4 and 30, so mouse orbit keeps it instead of
        // falling back to 5.
        rig().distance = 12;
        rig().height = 3.3f;
        rig().yawAngle = 11;
        rig().pitchAngle = -1.1f;
    }
};

} // namespace

// The rows share one scene and no frame runs between them, so this looks purely at what SetCamera
// writes. Each row first passes through mode 1, which locks the rig and moves it onto the onboard
// marker; a mode that leaves either alone therefore shows it.
TEST_F(CarCamerasTest, EachModeSetsItsRowOfTheTable) {
    struct Case {
        int prior; // mode entered after "onboard" and before the offsets are set; -1 none
        int index;
        bool locked;
        Follows follows;
        float distance, height, yawAngle, pitchAngle;
        bool mapCamera, mouseOrbit;
    };
    // Row {2, 6} shows how to read the table: mode 1 locks, mode 2 unlocks and returns to the
    // jeep, the offsets become 12, 3.3, 11 and -1.1, then mode 6 leaves both lock and offsets as
    // they are. With prior -1 the same mode 6 ends locked, because nothing released the lock from
    // mode 1.
    const Case cases[] = {
        {-1, 0, false, Follows::Jeep, 6.5f, 1.6f, 0, -2.5f, false, false}, // from CameraSetup
        {-1, 1, true, Follows::OnBoard, 0, 0, 0, 0, false, false},
        {-1, 2, false, Follows::Jeep, 5, 1, 0, 0, false, false},
        {-1, 3, true, Follows::WheelRL, 0, 0, 0, 0, false, false},
        {-1, 4, true, Follows::BottomRight, 0, 0, 0, 0, false, false},
        {-1, 5, false, Follows::Jeep, 5, 2, 90, -2, false, false},
        {-1, 6, true, Follows::Jeep, 12, 3.3f, 11, -1.1f, false, true}, // keeps locked and offsets
        {2, 6, false, Follows::Jeep, 12, 3.3f, 11, -1.1f, false, true},
        {-1, 7, true, Follows::Jeep, 0, 0, 0, 0, true, false},
        {-1, 8, true, Follows::Jeep, 5, 3.3f, 11, -1.1f, false, true},
        // Out of range: only the two placement flags go.
        {7, 9, true, Follows::Jeep, 12, 3.3f, 11, -1.1f, false, false},
        {8, -1, true, Follows::Jeep, 12, 3.3f, 11, -1.1f, false, false},
        {6, INT_MIN, true, Follows::Jeep, 12, 3.3f, 11, -1.1f, false, false},
        {-1, 100, true, Follows::OnBoard, 12, 3.3f, 11, -1.1f, false, false},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "prior " << c.prior << ", mode " << c.index);
        // Gives a known start that differs from the external view in lock, followed object and
        // offsets, whatever the previous row left.
        rig().SetCamera(1);
        if (c.prior >= 0) rig().SetCamera(c.prior);
        // Must follow the prior mode, which would otherwise overwrite these values with its own
        // offsets.
        setOffsets();
        rig().SetCamera(c.index);
        EXPECT_EQ(rig().isLocked(), c.locked);
        EXPECT_EQ(rig().followed(), followedBy(c.follows));
        EXPECT_FLOAT_EQ(rig().distance, c.distance);
        EXPECT_FLOAT_EQ(rig().height, c.height);
        EXPECT_FLOAT_EQ(rig().yawAngle, c.yawAngle);
        EXPECT_FLOAT_EQ(rig().pitchAngle, c.pitchAngle);
        EXPECT_EQ(rig().isMapCamera(), c.mapCamera);
        EXPECT_EQ(rig().isMouseOrbit(), c.mouseOrbit);
        // Holds for every row, the out-of-range indices included: the damping is not part of what
        // a mode changes.
        EXPECT_FLOAT_EQ(rig().yawDamping(), 3);
        // Entering an orbit from the camera's present angles keeps the view from jumping on the
        // first orbit frame. The comparison works because no frame has moved the camera since
        // SetCamera.
        if (c.mouseOrbit) {
            // The orbit starts from the camera's own angles.
            EXPECT_FLOAT_EQ(rig().orbitYaw(), camera().eulerAngles().y);
            EXPECT_FLOAT_EQ(rig().orbitPitch(), camera().eulerAngles().x);
        }
    }
}

// The values are read straight after load(), with no SetCamera call by the test. The mode's
// distance is the 6.5 from CameraSetup while the chase distance is a separate 7, which is what the
// chase tests further down rely on.
TEST_F(CarCamerasTest, BeforeTheFirstFrameTheRigIsInExternalModeWithAFixedChaseDistance) {
    load();
    EXPECT_EQ(rig().followed(), &jeep());
    EXPECT_FALSE(rig().isLocked());
    EXPECT_FLOAT_EQ(rig().distance, 6.5f);
    EXPECT_FLOAT_EQ(rig().height, 1.6f);
    EXPECT_FLOAT_EQ(rig().pitchAngle, -2.5f);
    EXPECT_FLOAT_EQ(rig().chaseDistance(), 7);
    // The list holds seven names, so its last index is 6; SetCamera nevertheless accepts modes 7
    // and 8, and the list's size must not be taken as the number of modes.
    EXPECT_EQ(rig().Cameras.size(), 7u);
    EXPECT_EQ(rig().Cameras[6], "mouse orbit");
}

// Mode 5 is entered first so that the offsets hold 5, 2, 90 and -2, which differ from the rig's
// starting values. Going back to mode 0 still releases the lock and follows the jeep, but with no
// CameraSetup to read, even the yaw of 90 survives.
TEST_F(CarCamerasTest, ExternalWithoutCameraSetupKeepsTheOffsets) {
    CameraSceneOptions o;
    o.withSetup = false;
    load(o);
    rig().SetCamera(5);
    rig().SetCamera(0);
    EXPECT_FALSE(rig().isLocked());
    EXPECT_EQ(rig().followed(), &jeep());
    EXPECT_FLOAT_EQ(rig().distance, 5);
    EXPECT_FLOAT_EQ(rig().height, 2);
    EXPECT_FLOAT_EQ(rig().yawAngle, 90);
    EXPECT_FLOAT_EQ(rig().pitchAngle, -2);
}

// One step is enough here because a locked camera takes the marker's position and rotation
// directly, without damping.
TEST_F(CarCamerasTest, MarkerModesGlueTheCameraToTheLastMatchingDirectChild) {
    struct Case {
        int mode;
        int child; // the marker the camera should sit on
    };
    // Two children named "Main_Camera_OnBoard": the later wins. The rear-left
    // marker carries the name only as its tag.
    const Case cases[] = {{1, 1}, {3, 2}, {4, 3}};
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        rig().SetCamera(c.mode);
        step(1);
        EXPECT_EQ(rig().followed(), &marker(c.child));
        expectNear(camera().position(), marker(c.child).position(), 1e-4f);
        expectSameRotation(camera().rotation(), marker(c.child).rotation());
    }
}

// A failed marker lookup is not a failed mode change: the rig still locks and zeroes its offsets,
// and only the followed object stays. From mode 1 the camera therefore stays on the onboard
// marker, while from modes 0 and 5 it lands on the jeep's own origin.
TEST_F(CarCamerasTest, MarkerModeWithoutItsMarkerStaysOnWhatItFollowed) {
    struct Case {
        int prior;
        int child; // -1: the jeep itself
    };
    // Only a grandchild is named "Main_Camera_Bottom_Right"; it does not count.
    const Case cases[] = {{0, -1}, {5, -1}, {1, 1}};
    CameraSceneOptions o;
    o.withBottomRight = false;
    load(o);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prior);
        rig().SetCamera(c.prior);
        rig().SetCamera(4);
        eng::Transform& expected = c.child < 0 ? jeep() : marker(c.child);
        EXPECT_EQ(rig().followed(), &expected);
        EXPECT_TRUE(rig().isLocked());
        EXPECT_FLOAT_EQ(rig().distance, 0);
        EXPECT_FLOAT_EQ(rig().height, 0);
        step(1);
        expectNear(camera().position(), expected.position(), 1e-4f);
        expectSameRotation(camera().rotation(), expected.rotation());
    }
}

// The range test on entering mode 6 includes both ends: 4 and 30 are kept, while 3.5 and 35 become
// 5 rather than the nearest limit. Marker and map modes leave a distance of 0, which is out of
// range and so also gives 5.
TEST_F(CarCamerasTest, MouseOrbitKeepsAUsableDistanceAndOtherwiseStartsFromFive) {
    struct Case {
        float setupDistance;
        int prior;
        float expected;
    };
    const Case cases[] = {
        {7, 0, 7},    // the external view's distance is a usable orbit distance
        {7, 1, 5},    // marker modes leave 0
        {7, 7, 5},    // so does the map placement
        {35, 0, 5},   // too far
        {3.5f, 0, 5}, // too near
        {4, 0, 4},    // the limits themselves are usable
        {30, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.setupDistance << " after mode " << c.prior);
        CameraSceneOptions o;
        o.setupDistance = c.setupDistance;
        load(o);
        rig().SetCamera(c.prior);
        rig().SetCamera(6);
        EXPECT_FLOAT_EQ(rig().distance, c.expected);
        step(1);
        // One frame suffices because the orbit applies its distance at once; only its angles are
        // damped.
        EXPECT_NEAR(distance(camera().position(), jeep().position()), c.expected, 1e-3f);
    }
}

// The wrap is a single step of 360 in either direction, not a full reduction. For 725 that gives
// 365, still above 80, so the result is 80 and not the 5 that a modulo would give.
TEST(ClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {-370, -20, 80, -10}, // one wrap up, then inside the limits
        {350, -20, 80, 80},   // no wrap: above 360 only
        {725, -20, 80, 80},   // one wrap down to 365 only, then clamped
        {-730, -20, 80, -20}, // one wrap up to -370 only, then clamped
        {30, -20, 80, 30},    {-365, -360, 360, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

// The chase views use the rig's fixed chase distance, so the distance set by the mode has no
// effect on where the camera sits in them.
TEST_F(CarCamerasTest, ChaseViewStaysSevenMetresBehindWhateverTheModesDistance) {
    struct Case {
        float setupDistance;
        int mode;
    };
    const Case cases[] = {{20, 0}, {35, 0}, {6.5f, 2}, {6.5f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.setupDistance << " in mode " << c.mode);
        CameraSceneOptions o;
        o.setupDistance = c.setupDistance;
        load(o);
        rig().SetCamera(c.mode);
        // Guards the test itself: if the mode's distance were 7, the check below could not tell
        // the two distances apart.
        EXPECT_NE(rig().distance, 7);
        // Checked on each of the first frames, not after settling: the yaw may still be easing
        // round, but the radius and the height must hold from the start.
        for (int f = 0; f < 5; ++f) {
            step(1);
            EXPECT_NEAR(horizontalDistance(camera().position(), jeep().position()), 7, 1e-3f);
            EXPECT_NEAR(camera().position().y, jeep().position().y + rig().height, 1e-4f);
        }
    }
}

TEST_F(CarCamerasTest, ExternalViewSettlesBehindTheJeepLookingBelowTheRoof) {
    load();
    // The yaw eases towards the jeep's heading, so the final pose needs many frames.
    step(600);
    Vec3 p = jeep().position();
    // With the jeep at height 0.5, the camera settles at 0.5 + 1.6 = 2.1.
    Vec3 behind = p - jeep().forward() * 7 + Vec3(0, 1.6f, 0);
    expectNear(camera().position(), behind, 1e-2f);
    // The pitch offset is a height in metres added to the camera's height offset, not an angle:
    // 1.6 - 2.5 puts the look point 0.9 below the jeep's origin.
    Vec3 lookPoint = p + Vec3(0, 1.6f - 2.5f, 0);
    expectNear(camera().forward(), (lookPoint - camera().position()).normalized(), 1e-3f);
}

// The yaw offset of 90 is added to the jeep's heading of 30, so the camera looks along 120
// degrees, the direction of the jeep's right side, and must stand seven metres to its left.
TEST_F(CarCamerasTest, LateralViewSettlesToTheJeepsLeft) {
    load();
    rig().SetCamera(5);
    step(600);
    Vec3 p = jeep().position();
    expectNear(camera().position(), p - jeep().right() * 7 + Vec3(0, 2, 0), 1e-2f);
    // It looks at the height of the jeep's origin (2 - 2).
    expectNear(camera().forward(), (p - camera().position()).normalized(), 1e-3f);
    EXPECT_NEAR(camera().eulerAngles().y, 30 + 90, 0.1f);
}

// The map view takes x, z and yaw from the jeep and keeps y, pitch and roll from the camera.
TEST_F(CarCamerasTest, MapPlacementKeepsTheCamerasHeightAndTiltAndTurnsWithTheJeep) {
    load();
    rig().SetCamera(7);
    // Read before the jeep moves and before the next frame, since the camera's own height and tilt
    // at that point are what the placement has to preserve.
    Vec3 own = camera().position();
    Vec3 ownEuler = camera().eulerAngles();
    jeep().setPosition({-4, 3, 8});
    jeep().setEulerAngles({0, 75, 0});
    step(1);
    expectNear(camera().position(), {-4, own.y, 8}, 1e-4f);
    expectSameRotation(camera().rotation(), eng::Quat::euler(ownEuler.x, 75, ownEuler.z));
}

// One unit of scroll moves the orbit five metres, inwards when positive. From 6.5, +1 would give
// 1.5 and is held at 4; from 29, -1 would give 34 and is held at 30. The last row, 30 - 0.5 * 5 =
// 27.5, shows that the clamped value is what is stored, with no excess left to scroll back
// through.
TEST_F(CarCamerasTest, WheelScrollsTheManualOrbitWithinFourToThirtyMetres) {
    struct Step {
        float scroll;
        float expected;
    };
    const Step steps[] = {{+1, 4},  {+1, 4},  {-1, 9},  {-1, 14}, {-1, 19},
                          {-1, 24}, {-1, 29}, {-1, 30}, {-1, 30}, {0.5f, 27.5f}};
    load();
    rig().SetCamera(6);
    // The first row's result depends on starting from the CameraSetup distance, so the test stops
    // here if that changes.
    ASSERT_FLOAT_EQ(rig().distance, 6.5f);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        input.scrollWheel = s.scroll;
        step(1);
        EXPECT_FLOAT_EQ(rig().distance, s.expected);
        EXPECT_NEAR(distance(camera().position(), jeep().position()), s.expected, 1e-3f);
    }
}

// The yaw moves ten degrees per unit of pointer movement, so 1.5 gives 15. The pitch runs against
// the pointer's sign and is held between -20 and 80, which is why inputs of 100 land exactly on
// the limits.
TEST_F(CarCamerasTest, MouseTurnsTheManualOrbitAndItsPitchIsClamped) {
    load();
    rig().SetCamera(6);
    float yaw = rig().orbitYaw();
    input.mouseX = 1.5f;
    step(1);
    EXPECT_FLOAT_EQ(rig().orbitYaw(), yaw + 15);
    // Must be cleared, because the fake input repeats its value each frame and the orbit would go
    // on turning.
    input.mouseX = 0;
    input.mouseY = -100; // pointer down: the pitch goes up, to its highest
    step(1);
    EXPECT_FLOAT_EQ(rig().orbitPitch(), 80);
    input.mouseY = 100;
    step(1);
    EXPECT_FLOAT_EQ(rig().orbitPitch(), -20);
    // With both axes at rest the target angles stand still, which gives the damped rotation
    // something fixed to converge on.
    input.mouseY = 0;
    step(300);
    // The camera has caught up with the orbit's angles, at the orbit's distance.
    expectSameRotation(camera().rotation(), eng::Quat::euler(-20, yaw + 15, 0));
    EXPECT_NEAR(distance(camera().position(), jeep().position()), 6.5f, 1e-3f);
}

TEST_F(CarCamerasTest, LookStepIsSkippedWhenIIsFour) {
    struct Case {
        int i;
        int mode;
        bool keepsSceneRotation;
    };
    // The last row is the control: without a case in which the rotation does change, a rig that
    // never turned its camera would pass.
    const Case cases[] = {{4, 0, true}, {4, 2, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "i " << c.i << ", mode " << c.mode);
        CameraSceneOptions o;
        o.rigFields = {{"i", c.i}};
        load(o);
        rig().SetCamera(c.mode);
        step(30);
        bool kept = eng::angleBetween(camera().rotation(), eng::Quat::euler(o.cameraEuler)) < 0.01f;
        EXPECT_EQ(kept, c.keepsSceneRotation);
        // Placement itself goes on.
        EXPECT_NEAR(horizontalDistance(camera().position(), jeep().position()), 7, 1e-3f);
    }
}

// In a marker mode the orientation comes with the placement, so the camera still turns to the
// marker without the look step.
TEST_F(CarCamerasTest, LookStepSkippedLeavesTheMarkersOrientation) {
    CameraSceneOptions o;
    o.rigFields = {{"i", 4}};
    load(o);
    rig().SetCamera(3);
    step(2);
    expectSameRotation(camera().rotation(), marker(2).rotation());
    expectNear(camera().position(), marker(2).position(), 1e-4f);
}

// The jeep is circled through the same orbit state as mouse orbit, entered by the rig itself once
// isGameOver is set; SetCamera is never called here.
TEST_F(CarCamerasTest, EndOfRaceSpinSlowsTimeAndCirclesTheJeepIgnoringInput) {
    CameraSceneOptions o;
    o.rigFields = {{"isGameOver", true}};
    load(o);
    EXPECT_FLOAT_EQ(engine().time().timeScale, 0.5f);
    // Both values would show if they were read: a scroll of 1 would pull the distance from 6.5 to
    // 4, and a mouseY of 5 would move the pitch away from 30.
    input.mouseY = 5;
    input.scrollWheel = 1;
    for (int f = 0; f < 10; ++f) {
        float yawBefore = camera().eulerAngles().y;
        step(1);
        // A signed difference is needed because the yaw passes through 360 as the spin goes on,
        // where a plain subtraction would give a large negative turn.
        float turned = eng::deltaAngle(yawBefore, camera().eulerAngles().y);
        EXPECT_GT(turned, 0); // clockwise seen from above
        EXPECT_LT(turned, 4.9f);
        EXPECT_TRUE(rig().isMouseOrbit());
        EXPECT_FLOAT_EQ(rig().orbitPitch(), 30);
        EXPECT_FLOAT_EQ(rig().distance, 6.5f);
        EXPECT_NEAR(distance(camera().position(), jeep().position()), 6.5f, 1e-3f);
    }
    step(600);
    // The orbit's pitch is 30 from the start, but the camera's own pitch eases towards it, hence
    // the long run and the looser tolerance.
    EXPECT_NEAR(camera().eulerAngles().x, 30, 0.5f);
    // After more than six hundred frames the scale is still one half, so it is set to a value and
    // not halved again on each frame.
    EXPECT_FLOAT_EQ(engine().time().timeScale, 0.5f);
}

// With nothing to follow, SetCamera stops after clearing the two placement flags, so modes 6, 7
// and 8 do not raise them either. The offsets stay at the rig's defaults of 7, 1.8 and -2.5.
TEST_F(CarCamerasTest, WithoutTargetModesOnlyClearTheFlagsAndTheCameraStays) {
    CameraSceneOptions o;
    o.withTarget = false;
    load(o);
    for (int mode = 0; mode <= 8; ++mode) {
        SCOPED_TRACE(mode);
        rig().SetCamera(mode);
        EXPECT_EQ(rig().followed(), nullptr);
        EXPECT_FALSE(rig().isMapCamera());
        EXPECT_FALSE(rig().isMouseOrbit());
        EXPECT_FLOAT_EQ(rig().distance, 7); // as set before the first frame
        EXPECT_FLOAT_EQ(rig().height, 1.8f);
        EXPECT_FLOAT_EQ(rig().pitchAngle, -2.5f);
        step(1);
        expectNear(camera().position(), o.cameraPosition, 1e-6f);
        expectSameRotation(camera().rotation(), eng::Quat::euler(o.cameraEuler));
    }
}

// A target that dies during play must act like one that was never set: frames go on, the camera
// holds still and mode changes write no offsets.
TEST_F(CarCamerasTest, DestroyedJeepLeavesTheCameraWhereItWas) {
    load();
    rig().SetCamera(2);
    step(5);
    engine().destroy(find("Jeep"));
    // Lets the destruction take effect before the pose is sampled as the reference.
    step(1);
    Vec3 where = camera().position();
    eng::Quat turned = camera().rotation();
    // Mode 5 would set a yaw of 90 and a height of 2, so finding 0 and 1 shows that it wrote
    // nothing.
    rig().SetCamera(5);
    EXPECT_FLOAT_EQ(rig().yawAngle, 0); // mode 2's offsets stay
    EXPECT_FLOAT_EQ(rig().height, 1);
    step(5);
    expectNear(camera().position(), where, 1e-6f);
    expectSameRotation(camera().rotation(), turned);
}

TEST_F(CarCamerasTest, CKeyCyclesTheFirstSixModes) {
    CameraSceneOptions o;
    o.withModeKey = true;
    load(o);
    auto* key = find("Camera")->getComponent<cameraModeKey>();
    ASSERT_NE(key, nullptr);
    // Down for one frame and up for the next, so that repeated calls are separate presses.
    auto press = [&] {
        input.cDown = true;
        step(1);
        input.cDown = false;
        step(1);
    };
    press();
    EXPECT_EQ(key->mode(), 1);
    EXPECT_EQ(rig().followed(), &marker(1));
    for (int n = 0; n < 4; ++n)
        press();
    EXPECT_EQ(key->mode(), 5);
    EXPECT_FLOAT_EQ(rig().yawAngle, 90);
    // The sixth press wraps from 5 to 0, so the key never reaches mouse orbit, map or the second
    // orbit.
    press();
    EXPECT_EQ(key->mode(), 0);
    EXPECT_EQ(rig().followed(), &jeep());
    EXPECT_FALSE(rig().isLocked());
}

TEST_F(CarCamerasTest, SceneDataNamesTheFieldsAndSetCamera) {
    load();
    const eng::ClassInfo* info = eng::ComponentRegistry::instance().find("CarCameras");
    ASSERT_NE(info, nullptr);
    for (const char* name :
         {"Cameras", "target", "distance", "height", "yawAngle", "pitchAngle", "isGameOver", "i"})
        EXPECT_NE(info->field(name), nullptr) << name;
    EXPECT_EQ(info->field("mtarget"), nullptr); // the rig's own state is not designer data
    ASSERT_NE(info->operation("SetCamera"), nullptr);
    // Arguments arrive as text, as they do from scene data, and are converted to the method's int
    // parameter by the registered operation.
    info->operation("SetCamera")->call(rig(), {"5"});
    EXPECT_FLOAT_EQ(rig().yawAngle, 90);
    const eng::ClassInfo* setup = eng::ComponentRegistry::instance().find("CameraSetup");
    ASSERT_NE(setup, nullptr);
    EXPECT_NE(setup->field("distance"), nullptr);
    EXPECT_NE(setup->field("height"), nullptr);
}

namespace {

// A jeep whose origin sits away from its middle is framed by its targetCentre exactly as
// a jeep with its origin at that point, in every mode that follows the jeep itself;
// marker modes still sit on their markers.
TEST_F(CarCamerasTest, PlacementsFollowTheTargetCentreMarkersTheirOwnPlace) {
    const Vec3 centre{0, -0.6f, 2};
    struct Case {
        int mode;
        const char* name;
    };
    const Case cases[] = {{0, "external"},    {2, "flybird"}, {5, "lateral"},
                          {6, "mouse orbit"}, {7, "map"},     {8, "orbit from 5 m"}};
    // Each row builds two scenes, one with an offset centre and one with the jeep's origin moved
    // to that same point, and expects the same settled camera in both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraSceneOptions shifted;
        shifted.rigFields["targetCentre"] = {centre.x, centre.y, centre.z};
        load(shifted);
        rig().SetCamera(c.mode);
        step(300);
        // The centre is in the jeep's local space, so it turns with the jeep. Its height becomes
        // 0.5 - 0.6 = -0.1. These three results are copies, because the next load() replaces the
        // scene they come from.
        Vec3 middle = jeep().transformPoint(centre);
        Vec3 position = camera().position();
        eng::Quat rotation = camera().rotation();

        CameraSceneOptions atMiddle;
        atMiddle.jeepPosition = middle;
        load(atMiddle);
        rig().SetCamera(c.mode);
        // The same number of frames as in the first scene, so that any remainder of the easing
        // matches as well.
        step(300);
        expectNear(position, camera().position(), 1e-3f);
        expectSameRotation(rotation, camera().rotation());
    }
    CameraSceneOptions shifted;
    shifted.rigFields["targetCentre"] = {centre.x, centre.y, centre.z};
    load(shifted);
    rig().SetCamera(1);
    step(2);
    expectNear(camera().position(), marker(1).position(), 1e-4f);
}

} // namespace

// While something is towed, the chase views ease back and up by towDistance and
// towHeight and ease home once they are cleared; marker modes stay on their markers.
TEST_F(CarCamerasTest, TowFramingEasesTheChaseViewsBackAndUpAndHomeAgain) {
    // The easing itself runs in marker modes too, which is why the checks on towBack and towUp
    // apply to every row; only the camera's use of them depends on the mode.
    struct Case {
        int mode;
        bool chase; // the camera sits behind or beside the jeep, not on a marker
    };
    const Case cases[] = {{0, true}, {2, true}, {5, true}, {1, false}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode);
        load();
        rig().SetCamera(c.mode);
        // Lets the mode place the camera once before the tow values change.
        step(1);
        rig().towDistance = 6;
        rig().towHeight = 2;
        step(1);
        // Eased, not jumped to: one frame covers only a small share of the way.
        EXPECT_GT(rig().towBack(), 0);
        EXPECT_LT(rig().towBack(), 0.5f);
        step(300);
        EXPECT_NEAR(rig().towBack(), 6, 0.01f);
        EXPECT_NEAR(rig().towUp(), 2, 0.01f);
        Vec3 p = jeep().position();
        if (c.chase) {
            EXPECT_NEAR(horizontalDistance(camera().position(), p), 7 + rig().towBack(), 1e-3f);
            EXPECT_NEAR(camera().position().y, p.y + rig().height + rig().towUp(), 1e-3f);
            // The look point rises with the camera: the same pitch as without a load
            // would give from this farther place, looking over the jeep.
            Vec3 look = p + Vec3(0, rig().height + rig().pitchAngle + rig().towUp(), 0);
            expectNear(camera().forward(), (look - camera().position()).normalized(), 1e-3f);
        } else {
            expectNear(camera().position(), rig().followed()->position(), 1e-4f);
        }

        rig().towDistance = 0;
        rig().towHeight = 0;
        step(1);
        // Starting from nearly 6, one frame may take off less than half a metre.
        EXPECT_GT(rig().towBack(), 5.5f) << "eases home, does not jump";
        // Twice as long as the way out, because the remainder is held to a tighter limit of a
        // millimetre.
        step(600);
        EXPECT_LT(rig().towBack(), 1e-3f);
        EXPECT_LT(rig().towUp(), 1e-3f);
        if (c.chase) {
            EXPECT_NEAR(horizontalDistance(camera().position(), p), 7, 1e-2f);
            EXPECT_NEAR(camera().position().y, p.y + rig().height, 1e-2f);
        }
    }
}
