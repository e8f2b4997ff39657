// Named axes: smoothing towards pressed keys and back, snapping, gamepad, overrides.
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::GamepadAxis;
using eng::InputState;
using eng::Key;

// Runs one frame of `dt` seconds and returns the axis as gameplay reads it then.
float frame(InputState& in, const char* axis, float dt = 0.1f) {
    // Advances the smoothing by dt, so each call of this helper is one step of the axis. The value
    // is read before endFrame, which clears what lasts a single frame.
    in.beginFrame(dt);
    float v = in.axis(axis);
    in.endFrame();
    return v;
}

struct Press {
    const char* axis;
    Key key;
    float sign;
};

void PrintTo(const Press& p, std::ostream* os) {
    *os << p.axis << " " << eng::keyName(p.key);
}

class AxisPress : public ::testing::TestWithParam<Press> {};

TEST_P(AxisPress, RisesAtSensitivityAndFallsAtGravity) {
    const Press p = GetParam();
    InputState in;
    // Set before the first frame, so that frame already counts as a full step.
    in.setKey(p.key, true);
    // 3 units per second: 0.3 per tenth of a second, capped at 1.
    EXPECT_NEAR(frame(in, p.axis), 0.3f * p.sign, 1e-5f);
    EXPECT_NEAR(frame(in, p.axis), 0.6f * p.sign, 1e-5f);
    EXPECT_NEAR(frame(in, p.axis), 0.9f * p.sign, 1e-5f);
    EXPECT_NEAR(frame(in, p.axis), 1.0f * p.sign, 1e-5f);
    EXPECT_NEAR(frame(in, p.axis), 1.0f * p.sign, 1e-5f);
    in.setKey(p.key, false);
    EXPECT_NEAR(frame(in, p.axis), 0.7f * p.sign, 1e-5f);
    EXPECT_NEAR(frame(in, p.axis), 0.4f * p.sign, 1e-5f);
    EXPECT_NEAR(frame(in, p.axis), 0.1f * p.sign, 1e-5f);
    // From 0.1 another step of 0.3 would overshoot to -0.2. The axis stops at exactly 0, hence the
    // exact comparison.
    EXPECT_EQ(frame(in, p.axis), 0.0f);
    EXPECT_EQ(frame(in, p.axis), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    ArrowsAndWasd, AxisPress,
    ::testing::Values(Press{"Horizontal", Key::Right, 1}, Press{"Horizontal", Key::D, 1},
                      Press{"Horizontal", Key::Left, -1}, Press{"Horizontal", Key::A, -1},
                      Press{"Vertical", Key::Up, 1}, Press{"Vertical", Key::W, 1},
                      Press{"Vertical", Key::Down, -1}, Press{"Vertical", Key::S, -1}));

TEST(Axes, ReversingSnapsThroughZero) {
    InputState in;
    in.setKey(Key::Right, true);
    // Four steps of 0.3 reach the cap of 1, so five frames make sure the axis starts from full
    // right.
    for (int i = 0; i < 5; ++i)
        frame(in, "Horizontal");
    in.setKey(Key::Right, false);
    // Without the snap, the next frame would read 1 - 0.3 = 0.7 and the axis would still point
    // right.
    in.setKey(Key::Left, true);
    // Straight to 0, then onwards at the sensitivity.
    EXPECT_NEAR(frame(in, "Horizontal"), -0.3f, 1e-5f);
    // The raw value skips the smoothing and shows the full direction of the held key at once.
    EXPECT_EQ(in.axisRaw("Horizontal"), -1.0f);
}

TEST(Axes, BothDirectionsHeldCancel) {
    InputState in;
    in.setKey(Key::Left, true);
    in.setKey(Key::D, true);
    // Left gives -1 and D gives +1, so the target is 0 although the two keys come from different
    // sets.
    EXPECT_EQ(frame(in, "Horizontal"), 0.0f);
}

TEST(Axes, GamepadStickAndTriggersFeedTheAxes) {
    InputState in;
    in.setGamepadConnected(true);
    in.setGamepadAxis(GamepadAxis::LeftX, -0.6f);
    in.setGamepadAxis(GamepadAxis::RightTrigger, 0.8f);
    in.setGamepadAxis(GamepadAxis::LeftY, 0.1f); // inside the dead zone
    in.beginFrame(0.1f);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), -0.6f); // unsmoothed
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.8f);
    in.setGamepadAxis(GamepadAxis::LeftTrigger, 0.8f); // brake against throttle
    // Read without a new beginFrame: pad values are combined when the axis is asked for, here 0.8
    // - 0.8.
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.0f);
    in.setGamepadAxis(GamepadAxis::LeftY, -0.9f);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), -0.9f);
    in.setGamepadConnected(false);
    // The stick was never returned to the centre. Disconnecting alone must silence it, or the axis
    // would stay stuck at -0.6.
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f);
}

TEST(Axes, OverrideHoldsUntilReleased) {
    InputState in;
    in.overrideAxis("Horizontal", 0.5f);
    in.setKey(Key::Left, true);
    // The override wins over the held key and is neither smoothed nor used up by a frame.
    EXPECT_EQ(frame(in, "Horizontal"), 0.5f);
    EXPECT_EQ(frame(in, "Horizontal"), 0.5f);
    // NaN is the release signal, since every ordinary number, 0 included, is a value an axis could
    // be held at.
    in.overrideAxis("Horizontal", std::nanf(""));
    // Back to the keys, which have been smoothing all along.
    EXPECT_NEAR(frame(in, "Horizontal"), -0.9f, 1e-5f);
    in.overrideAxis("Mouse X", 2.0f);
    EXPECT_EQ(frame(in, "Mouse X"), 2.0f);
    in.overrideAxis("Mouse X", std::nanf(""));
    EXPECT_EQ(frame(in, "Mouse X"), 0.0f);
}

TEST(Axes, RemappedKeysDrive) {
    InputState in;
    // Entry 0 is the Horizontal axis. Assigning replaces its whole list of positive keys, so Right
    // stops working.
    in.bindings()[0].positiveKeys = {Key::L};
    in.setKey(Key::Right, true);
    EXPECT_EQ(frame(in, "Horizontal"), 0.0f);
    in.setKey(Key::L, true);
    EXPECT_GT(frame(in, "Horizontal"), 0.0f);
}

TEST(Axes, PointerMotionIsPerFrameAndScrollLastsOneFrame) {
    InputState in;
    in.setMousePosition({100, 100});
    // Uses up the first placement, so the motion below is measured from (100, 100).
    frame(in, "Mouse X");
    in.setMousePosition({150, 120}); // 50 px right, 20 px down
    in.setMousePosition({250, 70});  // then on: 150 px right, 30 px up in all
    in.addScroll(2);
    in.beginFrame(1.0f / 60.0f);
    // Both moves add up: 250 - 100 = 150 px at 0.01 per pixel. The value is not scaled by dt.
    EXPECT_NEAR(in.axis("Mouse X"), 1.5f, 1e-5f);
    // Screen y grows downwards and the axis upwards, so going from 100 to 70 reads as +0.3.
    EXPECT_NEAR(in.axis("Mouse Y"), 0.3f, 1e-5f);
    EXPECT_EQ(in.axis("Mouse ScrollWheel"), 2.0f);
    in.endFrame();
    in.beginFrame(1.0f / 60.0f);
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
    EXPECT_EQ(in.axis("Mouse ScrollWheel"), 0.0f);
    // An unknown name reads as 0 and is not an error.
    EXPECT_EQ(in.axis("No Such Axis"), 0.0f);
}

} // namespace
