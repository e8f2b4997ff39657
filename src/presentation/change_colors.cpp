/*
 * Drives a showroom-style recolouring of materials, with GUI buttons that only change targets and
 * a frame step that blends the materials towards them. The blend's progress is kept in the
 * materials themselves: each step reads the present value, moves it part of the way and writes it
 * back. The illumination cycle and the paint button also find their place by comparing a
 * material's present colour with the palette. Start-up has to set the paint and strength targets
 * before the first frame step uses them.
 */
#include "presentation/change_colors.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/math/rect.h"
#include "platform/render/material.h"
#include "platform/render/render_codecs.h"
#include "platform/render/screen.h"
#include "presentation/mouse_orbit_improved.h"

#include <string>

namespace offroad {

namespace {

// Built once, so that the frame step allocates nothing.
const std::string kIllumAmount = "_IllumAmount";
const std::string kIllumColor = "_IllumColor";
const std::string kColor = "_Color";
const std::string kBackColor = "_BackColor";

constexpr float kStartIllum = 1.8f;    // illumination strength before the first press
constexpr float kFollowerShare = 0.3f; // the followers' share of the paint colour
constexpr int kRightButton = 1;

// The clamp keeps a long frame from overshooting: with a fraction of 2 * dt, a 0.6 s frame gives
// 1.2, which becomes 1 and lands on the target.
void moveFloat(eng::Material& m, const std::string& name, float target, float fraction) {
    m.setFloat(name, eng::lerp(m.getFloat(name), target, eng::clamp01(fraction)));
}

void moveColor(eng::Material& m, const std::string& name, eng::Color target, float fraction) {
    m.setColor(name, eng::lerp(m.getColor(name), target, fraction));
}

} // namespace

// The running targets, such as curIllum and colorPaint, are not registered here; onStart and the
// later steps set them.
void ChangeColors::describe(eng::Fields<ChangeColors>& f) {
    using C = ChangeColors;
    f.field("orbitCam", &C::orbitCam)
        .field("illumMat", &C::illumMat)
        .field("illumMat2", &C::illumMat2)
        .field("min", &C::min)
        .field("max", &C::max)
        .field("defColor", &C::defColor)
        .field("color1", &C::color1)
        .field("color2", &C::color2)
        .field("color3", &C::color3)
        .field("color4", &C::color4)
        .field("color5", &C::color5)
        .field("color6", &C::color6)
        .field("carpaint", &C::carpaint)
        .field("paint1", &C::paint1)
        .field("paint2", &C::paint2)
        .field("paint3", &C::paint3)
        .field("front1", &C::front1)
        .field("back1", &C::back1)
        .field("front2", &C::front2)
        .field("back2", &C::back2)
        .field("front3", &C::front3)
        .field("back3", &C::back3)
        .field("front4", &C::front4)
        .field("back4", &C::back4)
        .field("front5", &C::front5)
        .field("back5", &C::back5)
        .field("front6", &C::front6)
        .field("back6", &C::back6)
        .field("lerpColors", &C::lerpColors);
}

// Sets targets only. The materials keep their present colours and blend to the first pair over the
// following frames.
void ChangeColors::onStart() {
    colorPaint = front1;
    backcolorPaint = back1;
    curIllum = kStartIllum;
}

// Needs all six material references assigned, as they are dereferenced on every frame.
void ChangeColors::onFrame() {
    const float dt = time().deltaTime;
    // Both strengths head for the same target, the second at half the rate: a 0.02 s frame closes
    // 4% of the first gap and 2% of the second.
    moveFloat(*illumMat, kIllumAmount, curIllum, 2 * dt);
    moveFloat(*illumMat2, kIllumAmount, curIllum, dt);

    // Runs before the two colour moves, so they use targets chosen from where the last frame left
    // the first material.
    chooseIllumTargets();
    moveColor(*illumMat, kIllumColor, color, 6 * dt);
    moveColor(*illumMat2, kIllumColor, color2nd, 6 * dt);

    // The front colour blends twice as fast as the back one, so the back may still be moving when
    // nextPaint accepts another press.
    moveColor(*carpaint, kColor, colorPaint, 8 * dt);
    moveColor(*carpaint, kBackColor, backcolorPaint, 4 * dt);

    // Followers aim at a share of the target, not of the paint's present colour: a component of
    // 0.8 leads them to 0.24.
    for (eng::Material* follower : {paint1.get(), paint2.get(), paint3.get()})
        moveColor(*follower, kColor, colorPaint * kFollowerShare, 2 * dt);
}

// The cycle moves on each time the first material's colour has arrived at its
// target; `color2nd` runs two palette places ahead of `color`.
void ChangeColors::chooseIllumTargets() {
    if (!lerpColors) {
        color = defColor;
        color2nd = defColor;
        return;
    }
    const eng::Color current = illumMat->getColor(kIllumColor);
    // The default colour counts as a starting place, which lets the cycle begin after lerpColors
    // is switched on. When no branch matches, a blend is under way and both targets stay as they
    // are.
    if (eng::nearlyEqual(current, color1) || eng::nearlyEqual(current, defColor)) {
        color = color2;
        color2nd = color4;
    } else if (eng::nearlyEqual(current, color2)) {
        color = color3;
        color2nd = color5;
    } else if (eng::nearlyEqual(current, color3)) {
        color = color4;
        color2nd = color6;
    } else if (eng::nearlyEqual(current, color4)) {
        color = color5;
        color2nd = color1;
    } else if (eng::nearlyEqual(current, color5)) {
        color = color6;
        color2nd = color2;
    } else if (eng::nearlyEqual(current, color6)) {
        color = color1;
        color2nd = color3;
    }
}

void ChangeColors::onGui() {
    eng::Gui* gui = eng::Gui::of(engine());
    const eng::Screen* screen = eng::Screen::of(engine());
    if (!gui) return;
    // Raw screen pixels: the GUI matrix is left as each pass starts it.
    const float h = screen ? float(screen->height()) : 320.0f;
    // Any strength other than min goes to min first, so the starting 1.8 drops to min on the first
    // press, and the next press selects max.
    if (gui->button(eng::Rect(10, h - 40, 140, 30), "Illumination More/Less"))
        curIllum = curIllum != min ? min : max;
    if (gui->button(eng::Rect(160, h - 40, 140, 30), "Illumination Color"))
        lerpColors = !lerpColors;
    if (gui->button(eng::Rect(310, h - 40, 140, 30), "Car Paint Color")) nextPaint();
    gui->label(eng::Rect(10, 10, 360, 30),
               "Press Right-click to Rotate Camera(Scroll wheel to Zoom)");
    if (lerpColors) gui->label(eng::Rect(10, 40, 360, 30), "Illuminations-colors changing!");
    // Set again on each pass that has a GUI, so the orbit camera is switched off once the button
    // or finger is released.
    if (orbitCam) orbitCam->setEnabled(rightButtonHeld());
}

// The pair after the one the paint shows now; nothing while it is still blending.
void ChangeColors::nextPaint() {
    const eng::Color fronts[] = {front1, front2, front3, front4, front5, front6};
    const eng::Color backs[] = {back1, back2, back3, back4, back5, back6};
    const eng::Color current = carpaint->getColor(kColor);
    // Matching uses the front colour alone and stops at the first hit, so the six fronts must
    // differ for the cycle to reach every pair. The last index, 5, wraps to (5 + 1) % 6 = 0.
    for (size_t i = 0; i < 6; ++i) {
        if (!eng::nearlyEqual(current, fronts[i])) continue;
        colorPaint = fronts[(i + 1) % 6];
        backcolorPaint = backs[(i + 1) % 6];
        return;
    }
}

// The right mouse button, or a single finger on a touch screen (its drag moves the
// pointer, and so the mouse axes).
bool ChangeColors::rightButtonHeld() const {
    const eng::Input* input = eng::Input::of(engine());
    if (!input) return false;
    // Exactly one touch counts; a second finger makes this false unless the mouse button is held.
    return input->mouseButton(kRightButton) || input->touches().size() == 1;
}

} // namespace offroad
