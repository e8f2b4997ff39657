// The showroom's paint and illumination editor and its orbit camera: the colour
// cycle, the three buttons in screen pixels, the materials following their
// targets, the right button (or one finger) running the orbit, and the orbit's
// pitch, zoom and line-cast limits.
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/screen.h"
#include "presentation/change_colors.h"
#include "presentation/mouse_orbit_improved.h"
#include "support/color_match.h"
#include "support/scene_fixture.h"

#include <cmath>

using namespace offroad;
using namespace offroad::testing;
using eng::Color;

namespace {

// Differs from the six palette colours, so a target equal to it can be told from a target chosen
// by the cycle.
const Color kDef(1, 1, 1, 1);
// The order is part of the tests. From entry i the cycle goes to (i + 1) % 6 and the second
// illumination to (i + 3) % 6, so entry 0 leads to 1 and 3.
const Color kPalette[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                           {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
// Entry i here and entry i of kBack form one paint pair. The paint button must move both together,
// and the tests compare them by the same index.
const Color kFront[6] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.8f, 0.2f, 1}, {0.2f, 0.3f, 0.9f, 1},
                         {0.9f, 0.8f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.9f, 0.9f, 1}};
const Color kBack[6] = {{0.4f, 0, 0, 1},    {0, 0.3f, 0.1f, 1},    {0, 0.1f, 0.4f, 1},
                        {0.5f, 0.3f, 0, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.2f, 0.2f, 0.2f, 1}};

// Straight-line distance over four channels. Alpha counts, so two colours that differ in alpha
// alone are apart; white to pure red is the square root of 2, about 1.41.
float colorDistance(Color a, Color b) {
    Color d = a - b;
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
}

// Builds the showroom in code on top of an empty scene. The one step in the constructor comes
// before the editor exists, so the editor's first frame, run by the test, finds its camera,
// materials and colours already in place.
class PaintEditorTest : public SceneFixture {
protected:
    PaintEditorTest() {
        loadInline(R"({"objects": []})");
        step();
        eng::Object* cam = engine().createObject("MainCamera");
        orbit = cam->addComponent<MouseOrbitImproved>();
        eng::Object* root = engine().createObject("Showroom");
        editor = root->addComponent<ChangeColors>();
        editor->orbitCam.reset(orbit);
        // Six separate materials, so a test can tell whether a particular one was driven and not
        // merely a shared one.
        for (auto* m : {&editor->illumMat, &editor->illumMat2, &editor->carpaint, &editor->paint1,
                        &editor->paint2, &editor->paint3})
            *m = eng::Material::create("lit");
        editor->defColor = kDef;
        // Maps the numbered fields to indices from zero: color1 is kPalette[0] and color6 is
        // kPalette[5]. The front and back tables below work alike.
        Color* palette[] = {&editor->color1, &editor->color2, &editor->color3,
                            &editor->color4, &editor->color5, &editor->color6};
        Color* fronts[] = {&editor->front1, &editor->front2, &editor->front3,
                           &editor->front4, &editor->front5, &editor->front6};
        Color* backs[] = {&editor->back1, &editor->back2, &editor->back3,
                          &editor->back4, &editor->back5, &editor->back6};
        for (int i = 0; i < 6; ++i) {
            *palette[i] = kPalette[i];
            *fronts[i] = kFront[i];
            *backs[i] = kBack[i];
        }
        // The starting state is a settled one: both illuminations on defColor, and the car paint
        // exactly on pair 0, from which the first paint press can advance.
        editor->illumMat->setColor("_IllumColor", kDef);
        editor->illumMat2->setColor("_IllumColor", kDef);
        editor->carpaint->setColor("_Color", kFront[0]);
        editor->carpaint->setColor("_BackColor", kBack[0]);
    }

    eng::Input& input() { return *eng::Input::of(engine()); }
    float height() const { return float(eng::Screen::of(host_->engine())->height()); }
    // Taps a bottom button by its left edge in pixels (10, 160 or 310).
    void press(float left) {
        // Aims 70 pixels right of the button's left edge, so the paint button at 310 is hit at
        // 380. The press takes two frames of ordinary length, one down and one up, and blending
        // goes on during both.
        input().setMousePosition({left + 70, height() - 25});
        input().setMouseButton(0, true);
        step();
        input().setMouseButton(0, false);
        step();
    }
    void pressPaint() { press(310); }
    void pressIllumination() { press(10); }
    void pressIllumColor() { press(160); }
    // Reads the colour on the material, which lags behind editor->paintTarget() while a blend
    // runs. The same holds for lamps() and illumColorTarget().
    Color paint() const { return editor->carpaint->getColor("_Color"); }
    Color lamps() const { return editor->illumMat->getColor("_IllumColor"); }

    ChangeColors* editor = nullptr;
    MouseOrbitImproved* orbit = nullptr;
};

TEST_F(PaintEditorTest, CycleTableTakesTheFirstMatchingRow) {
    struct Case {
        Color current;
        Color color, color2nd;
    };
    // Equal to neither defColor nor a palette entry, so it matches no row of the cycle.
    const Color odd(0.3f, 0.3f, 0.3f, 1);
    const Case cases[] = {
        {kPalette[0], kPalette[1], kPalette[3]},
        {kDef, kPalette[1], kPalette[3]},
        {kPalette[1], kPalette[2], kPalette[4]},
        {kPalette[2], kPalette[3], kPalette[5]},
        {kPalette[3], kPalette[4], kPalette[0]},
        {kPalette[4], kPalette[5], kPalette[1]},
        {kPalette[5], kPalette[0], kPalette[2]},
        // No row: the targets keep what the previous case left (set just before).
        {odd, kPalette[3], kPalette[5]},
    };
    // One frame with the cycle off first, so the switch happens on a running editor.
    step();
    editor->lerpColors = true;
    for (const Case& c : cases) {
        if (c.current == odd) {
            // The preceding case leaves entries 0 and 2 as targets. Passing through entry 2 for
            // one frame sets them to 3 and 5, and the unmatched colour must then leave exactly
            // those.
            editor->illumMat->setColor("_IllumColor", kPalette[2]);
            step();
        }
        // The material is the input of the cycle: the row is chosen by the colour it shows, not by
        // the target chosen before.
        editor->illumMat->setColor("_IllumColor", c.current);
        // A frame of zero length: the targets are chosen, nothing moves.
        step(1, 0.0f);
        EXPECT_EQ(editor->illumColorTarget(), c.color) << colorDistance(c.current, kDef);
        EXPECT_EQ(editor->illumColor2Target(), c.color2nd);
    }
}

TEST_F(PaintEditorTest, CycleRunsThroughThePaletteWithTheSecondTwoAhead) {
    step();
    editor->lerpColors = true;
    std::vector<int> seen;
    // The limit of 2400 frames ends the loop if the cycle stalls; normally it ends at the seventh
    // target.
    for (int frame = 0; frame < 60 * 40 && seen.size() < 7; ++frame) {
        step();
        for (int i = 0; i < 6; ++i)
            if (editor->illumColorTarget() == kPalette[i] && (seen.empty() || seen.back() != i)) {
                // A target stays the same for many frames while the colour blends towards it, so
                // it is recorded on change alone. The second target is checked in the very frame
                // of the change.
                seen.push_back(i);
                EXPECT_EQ(editor->illumColor2Target(), kPalette[(i + 2) % 6]);
            }
    }
    // Starts with 1 because the lamps begin on defColor, whose row leads to the second palette
    // entry. Seven entries cover a full round and its wrap from 5 through 0 back to 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
}

TEST_F(PaintEditorTest, CycleStartedBetweenTwoColoursWaitsForTheColourToArrive) {
    step();
    // Halfway between green and blue is (0, 0.5, 0.5), which no row matches.
    editor->illumMat->setColor("_IllumColor", eng::lerp(kPalette[1], kPalette[2], 0.5f));
    editor->lerpColors = true;
    step();
    EXPECT_EQ(editor->illumColorTarget(), kDef) << "targets left as they were";
    EXPECT_EQ(editor->illumColor2Target(), kDef);
    stepSeconds(10);
    // It arrived at the old target (defColor), and the cycle moved on from there.
    EXPECT_NE(editor->illumColorTarget(), kDef);
}

TEST_F(PaintEditorTest, WithTheCycleOffBothIlluminationsSettleOnDefColor) {
    // The two materials start from different colours, so each has to find its own way to defColor.
    editor->illumMat->setColor("_IllumColor", kPalette[2]);
    editor->illumMat2->setColor("_IllumColor", kPalette[4]);
    stepSeconds(10);
    EXPECT_COLOR_NEAR(lamps(), kDef);
    EXPECT_COLOR_NEAR(editor->illumMat2->getColor("_IllumColor"), kDef);
    // Each press flips the cycle: on after the first, off after the second.
    pressIllumColor();
    EXPECT_TRUE(editor->lerpColors);
    pressIllumColor();
    EXPECT_FALSE(editor->lerpColors);
}

TEST_F(PaintEditorTest, IlluminationButtonGoesLowHighLow) {
    step();
    // The starting 1.8 is neither of the two values the button sets. The first press takes it to
    // 1.2, and from there the presses alternate between 2.0 and 1.2.
    EXPECT_FLOAT_EQ(editor->illumTarget(), 1.8f);
    for (float expected : {1.2f, 2.0f, 1.2f, 2.0f}) {
        pressIllumination();
        EXPECT_FLOAT_EQ(editor->illumTarget(), expected);
    }
    // The last press left the target at 2.0, and both materials must get there. The second is
    // allowed ten times the error of the first.
    stepSeconds(20);
    EXPECT_NEAR(editor->illumMat->getFloat("_IllumAmount"), 2.0f, 1e-4f);
    EXPECT_NEAR(editor->illumMat2->getFloat("_IllumAmount"), 2.0f, 1e-3f);
}

TEST_F(PaintEditorTest, PaintButtonAdvancesOnlyFromASettledFrontColour) {
    struct Case {
        const char* what;
        Color current;
        int nextPair; // the pair the press chooses; -1: the targets stay
    };
    // What counts is the colour on the car at the moment of the press. From front4, index 3, the
    // press chooses pair 4, whatever pair was the target before; a back colour or a changed alpha
    // is no match.
    const Case cases[] = {
        {"front1", kFront[0], 1},
        {"front4", kFront[3], 4},
        {"front6 wraps to pair 1", kFront[5], 0},
        {"no match", Color(0.5f, 0.5f, 0.5f, 1), -1},
        {"a back colour is no front", kBack[2], -1},
        {"alpha differs", Color(kFront[2].r, kFront[2].g, kFront[2].b, 0.5f), -1},
    };
    step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the press, as the reference for the rows where nothing may change. The row
        // before them chose pair 0, so that is what they keep.
        const Color front = editor->paintTarget(), back = editor->backPaintTarget();
        // Frames of zero length leave the paint where it is set.
        editor->carpaint->setColor("_Color", c.current);
        // The same spot as pressPaint(), but that helper runs frames of ordinary length, in which
        // the colour just set would start blending away.
        input().setMousePosition({380, height() - 25});
        input().setMouseButton(0, true);
        step(1, 0.0f);
        input().setMouseButton(0, false);
        step(1, 0.0f);
        EXPECT_EQ(editor->paintTarget(), c.nextPair < 0 ? front : kFront[c.nextPair]);
        EXPECT_EQ(editor->backPaintTarget(), c.nextPair < 0 ? back : kBack[c.nextPair]);
    }
}

TEST_F(PaintEditorTest, PressWhileBlendingDoesNothing) {
    step();
    pressPaint();
    ASSERT_EQ(editor->paintTarget(), kFront[1]);
    // Guards the test itself: had the blend already finished, the second press would rightly move
    // on to pair 2.
    ASSERT_GT(colorDistance(paint(), kFront[1]), 0.01f) << "still blending";
    pressPaint();
    EXPECT_EQ(editor->paintTarget(), kFront[1]);
    EXPECT_EQ(editor->backPaintTarget(), kBack[1]);
}

TEST_F(PaintEditorTest, SixSettledPressesReturnToTheStartingPair) {
    step();
    for (int i = 1; i <= 6; ++i) {
        pressPaint();
        EXPECT_EQ(editor->paintTarget(), kFront[i % 6]);
        // Without this wait the next press would meet a colour still blending and be ignored.
        stepSeconds(8);
        EXPECT_COLOR_NEAR(paint(), kFront[i % 6]) << "press " << i;
    }
    EXPECT_COLOR_NEAR(editor->carpaint->getColor("_BackColor"), kBack[0]);
    // The followers hold 0.3 of the paint, alpha included.
    EXPECT_LT(colorDistance(editor->paint3->getColor("_Color"), kFront[0] * 0.3f), 1e-4f);
    EXPECT_NEAR(editor->paint1->getColor("_Color").a, 0.3f, 1e-4f);
}

TEST_F(PaintEditorTest, OrbitRunsExactlyWhileTheRightButtonOrOneFingerIsDown) {
    step();
    EXPECT_FALSE(orbit->enabled());
    input().setMouseButton(1, true);
    step();
    EXPECT_TRUE(orbit->enabled());
    input().setMouseButton(1, false);
    step();
    EXPECT_FALSE(orbit->enabled());
    // The finger ids are arbitrary; what decides is how many fingers are down.
    input().touchDown(7, {300, 200});
    step();
    EXPECT_TRUE(orbit->enabled());
    input().touchDown(8, {400, 200});
    step();
    EXPECT_FALSE(orbit->enabled()) << "two fingers are no drag";
    // Both fingers are lifted before the next frame, so no frame sees a single finger left, which
    // would start the orbit again.
    input().touchUp(8, {400, 200});
    input().touchUp(7, {300, 200});
    step();
    EXPECT_FALSE(orbit->enabled());
}

// The orbit on its own, around a target at the origin.
class OrbitTest : public SceneFixture {
protected:
    // The camera starts 5 behind and 2 above the car, which stands at the origin. The target is
    // set before the last step, so the orbit's first frame already has it.
    OrbitTest() {
        loadInline(R"({"objects": []})");
        step();
        eng::Object* t = engine().createObject("Car");
        target = &t->transform();
        eng::Object* cam = engine().createObject("MainCamera");
        cam->transform().setPosition({0, 2, -5});
        orbit = cam->addComponent<MouseOrbitImproved>();
        orbit->target.reset(target);
        step();
    }
    eng::Input& input() { return *eng::Input::of(engine()); }
    eng::Transform* target = nullptr;
    MouseOrbitImproved* orbit = nullptr;
};

TEST_F(OrbitTest, ScrollShortensByFiveNeverBelowTheMinimum) {
    struct Case {
        float from, steps, expected;
    };
    // One step is worth 5: 10 becomes 5, and 2 scrolled the other way becomes 7. The limits cut
    // the rest: 5 - 5 = 0 is raised to 0.5, and 14 + 5 = 19 is held at 15.
    const Case cases[] = {{10, 1, 5}, {5, 1, 0.5f}, {2, -1, 7}, {14, -1, 15}};
    for (const Case& c : cases) {
        orbit->distance = c.from;
        input().overrideAxis("Mouse ScrollWheel", c.steps);
        step();
        EXPECT_FLOAT_EQ(orbit->distance, c.expected) << c.from << " " << c.steps;
        // The camera itself must stand at the new distance in the same frame, not just the field.
        EXPECT_NEAR((orbit->transform().position() - target->position()).magnitude(), c.expected,
                    1e-3f);
    }
    input().overrideAxis("Mouse ScrollWheel", std::nanf(""));
}

TEST_F(OrbitTest, PitchStopsAtTheLimits) {
    // A push this large overshoots in a single frame, so the limit alone decides the result. The
    // sign is inverted: negative input raises the pitch to 80, positive lowers it to -20.
    input().overrideAxis("Mouse Y", -1000);
    step();
    EXPECT_FLOAT_EQ(orbit->pitch(), 80);
    input().overrideAxis("Mouse Y", 1000);
    step();
    EXPECT_FLOAT_EQ(orbit->pitch(), -20);
    input().overrideAxis("Mouse Y", std::nanf(""));
    // Yaw scales with the distance: 1 unit × 120 × 5 m × 0.02 = 12 degrees.
    const float yaw = orbit->yaw();
    input().overrideAxis("Mouse X", 1);
    step();
    input().overrideAxis("Mouse X", std::nanf(""));
    EXPECT_NEAR(orbit->yaw() - yaw, 12, 1e-3f);
}

TEST_F(OrbitTest, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, expected;
    };
    // -400 wraps to -40 and is clamped to -20, while -370 wraps to -10 and stays. 725 shows the
    // single wrap: it becomes 365 and is clamped to 80, where a second wrap would have given 5.
    // -30 needs no wrap, just the clamp.
    const Case cases[] = {{-400, -20}, {-370, -10}, {370, 10}, {725, 80}, {45, 45}, {-30, -20}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(c.angle, -20, 80), c.expected) << c.angle;
}

TEST_F(OrbitTest, AWallBetweenPullsTheCameraIn) {
    // A wall 3 m behind the target, across the line to the camera.
    eng::Object* wall = engine().createObject("Wall");
    // The line from the car to the camera's starting place passes z = -3 at a height of 1.2, well
    // inside a wall reaching 5 up and down from the ground.
    wall->transform().setPosition({0, 0, -3});
    wall->addComponent<eng::BoxCollider>()->size = {10, 10, 0.2f};
    orbit->distance = 5;
    step(2);
    EXPECT_LT(orbit->distance, 5.0f);
    // The exact distance is left open. It must be shorter than before and not negative; the scroll
    // minimum of 0.5 is not demanded here.
    EXPECT_GE(orbit->distance, 0.0f);
}

TEST_F(OrbitTest, WithoutATargetItStaysPut) {
    orbit->target.reset();
    const eng::Vec3 before = orbit->transform().position();
    // Gives the orbit input that would turn it if it had a target; without it, standing still
    // would prove nothing.
    input().overrideAxis("Mouse X", 1);
    step();
    input().overrideAxis("Mouse X", std::nanf(""));
    EXPECT_EQ((orbit->transform().position() - before).magnitude(), 0.0f);
}

} // namespace
