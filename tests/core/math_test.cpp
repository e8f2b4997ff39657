/*
 * Pins down the conventions of the maths types: angles in degrees, +z forward, +y up, +x right,
 * and Euler turns applied as roll, pitch, then yaw. The tests turn known directions, or go there
 * and back, and compare within a tolerance; exact comparison is kept for where it is the rule
 * under test. They share no state and can run in any order.
 */
#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/math/vec2.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// The tolerance is absolute and per component, so it serves both unit vectors and angles in
// degrees.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(Quat, EulerRoundTripsIntoZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Each pitch lies within 90 of level, where an orientation has one Euler triple; past that a
    // second triple gives the same turn. Angles wrap into range: 370 reads 10 and -10 reads 350.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},
        {{-5, 0, 0}, {355, 0, 0}}, // a camera tilted slightly up reads a pitch near 360
        {{0, -90, 0}, {0, 270, 0}},       {{45, 370, -10}, {45, 10, 350}},
        {{80, 200, 100}, {80, 200, 100}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        expectNear(Quat::euler(c.in).eulerAngles(), c.out);
    }
}

TEST(Quat, AppliesRollThenPitchThenYaw) {
    Quat q = Quat::euler(90, 90, 0);
    // Pitch 90 turns forward to down; yaw 90 then keeps it down.
    expectNear(q * Vec3::forward(), {0, -1, 0});
    // Roll first: roll 90 takes right to up; pitch 90 takes up to forward; yaw 90 takes forward to
    // right.
    expectNear(Quat::euler(90, 90, 90) * Vec3::right(), {1, 0, 0});
}

TEST(Quat, PositiveYawTurnsClockwiseSeenFromAbove) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0});
    // The same turn built from an axis must agree: right swings round to backward, -z.
    expectNear(Quat::angleAxis(90, Vec3::up()) * Vec3::right(), {0, 0, -1});
}

TEST(Quat, LookRotationPointsForwardAtTarget) {
    // The last direction is parallel to the up vector, where a cross product of the two vanishes
    // and a fallback is needed; the one before it comes close.
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}, {0, 1, 0}};
    for (Vec3 d : dirs) {
        Quat q = Quat::lookRotation(d);
        expectNear(q * Vec3::forward(), d.normalized());
    }
    // Level targets keep the up vector up.
    expectNear(Quat::lookRotation({3, 0, 4}) * Vec3::up(), {0, 1, 0});
}

TEST(Quat, SlerpClampsAndGoesTheShorterWay) {
    // The two yaws are 20 apart through 0 and 340 apart the other way, so halfway is 0, not 180.
    Quat a = Quat::euler(0, 10, 0), b = Quat::euler(0, 350, 0);
    EXPECT_NEAR(slerp(a, b, 0.5f).eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_TRUE(sameRotation(slerp(a, b, 2.0f), b));
    EXPECT_TRUE(sameRotation(slerp(a, b, -1.0f), a));
}

TEST(Mathf, LerpAngleTakesTheShorterWayAndClamps) {
    // The result is not wrapped: 350 plus half of +20 is 360, and 10 plus half of -20 is 0.
    EXPECT_NEAR(lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(0, 90, 3.0f), 90.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(0, 90, -1.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(lerp(0.0f, 10.0f, 1.5f), 10.0f, 1e-6f);
}

TEST(Mathf, RoundsHalfToEven) {
    // A tie goes to the even neighbour, where std::round would give 13.
    EXPECT_EQ(roundHalfEven(12.5f), 12.0f);
    EXPECT_EQ(roundHalfEven(13.5f), 14.0f);
    EXPECT_EQ(roundHalfEven(-0.4f), 0.0f);
}

// One rule for every value type: == is exact, nearlyEqual (sameRotation for turns)
// allows for rounding.
TEST(Equality, IsExactAndNearlyEqualAllowsForRounding) {
    const float off = 5e-6f, far = 2e-5f; // under and over the default 1e-5
    EXPECT_FALSE(Vec2(1, 2) == Vec2(1 + off, 2));
    EXPECT_TRUE(nearlyEqual(Vec2(1, 2), Vec2(1 + off, 2)));
    EXPECT_FALSE(nearlyEqual(Vec2(1, 2), Vec2(1, 2 + far)));
    EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 3 + off));
    EXPECT_TRUE(nearlyEqual(Vec3(1, 2, 3), Vec3(1, 2, 3 + off)));
    EXPECT_FALSE(nearlyEqual(Vec3(1, 2, 3), Vec3(1 + far, 2, 3)));
    // The difference is exactly 0.5, so one equal to the tolerance still passes.
    EXPECT_TRUE(nearlyEqual(Vec3(1, 2, 3), Vec3(1.5f, 2, 3), 0.5f)) << "a tolerance of our own";
    Color grey(0.5f, 0.5f, 0.5f, 1);
    EXPECT_FALSE(grey == Color(0.5f + off, 0.5f, 0.5f, 1));
    EXPECT_TRUE(nearlyEqual(grey, Color(0.5f + off, 0.5f, 0.5f, 1)));
    EXPECT_FALSE(nearlyEqual(grey, Color(0.5f, 0.5f, 0.5f, 1 - far)));
    EXPECT_TRUE(lerp(Color::black(), Color::white(), 2.0f) == Color::white()) << "clamped";
    Quat q = Quat::euler(10, 20, 30);
    Quat minusQ{-q.x, -q.y, -q.z, -q.w};
    EXPECT_FALSE(q == minusQ);
    EXPECT_TRUE(sameRotation(q, minusQ)) << "q and -q are one turn";
    EXPECT_TRUE(sameRotation(q, Quat::euler(10, 20, 30.05f)));
    EXPECT_FALSE(sameRotation(q, Quat::euler(10, 20, 31)));
}

TEST(Mat4, InverseAndPointTransformsAgree) {
    // Offset, turn and scale are all non-trivial, so the inverse has to undo each of them to bring
    // the point back.
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {2, 2, 2});
    Vec3 p{0.5f, -1, 4};
    expectNear(m.inverse().multiplyPoint3x4(m.multiplyPoint3x4(p)), p);
}
