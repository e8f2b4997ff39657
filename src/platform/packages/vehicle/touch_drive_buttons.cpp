/*
 * Turns touches and the left mouse button into held flags for two pedals and two steering buttons,
 * and draws those buttons. The flags are rebuilt from nothing each frame, so readers of the
 * service see the state of the latest onFrame. Hit testing and drawing share one mapping between
 * pixels and canvas, which keeps each picture over its touch area. The steering pair takes part
 * only while the stored scheme, looked up again about once a second, asks for buttons.
 */
#include "platform/packages/vehicle/touch_drive_buttons.h"

#include "platform/data/fields.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/render/render_codecs.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

namespace eng {

namespace {
constexpr float kCanvasWidth = 480;
constexpr float kCanvasHeight = 320;
constexpr float kSchemeRecheck = 1.0f; // seconds between looks at the stored scheme
const Color kHeldTint{0.65f, 0.65f, 0.65f, 1};
const Color kIdleTint{1, 1, 1, 0.85f};
} // namespace

void TouchDriveButtons::describe(Fields<TouchDriveButtons>& f) {
    f.field("gasTexture", &TouchDriveButtons::gasTexture)
        .field("brakeTexture", &TouchDriveButtons::brakeTexture)
        .field("leftTexture", &TouchDriveButtons::leftTexture)
        .field("rightTexture", &TouchDriveButtons::rightTexture)
        .field("gasRect", &TouchDriveButtons::gasRect)
        .field("brakeRect", &TouchDriveButtons::brakeRect)
        .field("leftRect", &TouchDriveButtons::leftRect)
        .field("rightRect", &TouchDriveButtons::rightRect);
}

bool TouchDriveButtons::storedSchemeIsButtons(Engine& engine) {
    if (!engine.hasStore()) return true;
    KeyValueStore& store = engine.store();
    // Only a stored 0 turns the buttons off; any other number counts as buttons.
    return !store.hasKey("isButtons") || store.getInt("isButtons") != 0;
}

void TouchDriveButtons::onEnable() {
    engine().setService<TouchDriveButtons>(this);
}

void TouchDriveButtons::onDisable() {
    // Another instance may have registered since, and its registration must survive this one's
    // disabling.
    if (engine().service<TouchDriveButtons>() == this)
        engine().setService<TouchDriveButtons>(nullptr);
    // onFrame is what normally releases the flags, so a pedal held at this moment would otherwise
    // stay pressed for readers.
    gasHeld_ = brakeHeld_ = leftHeld_ = rightHeld_ = false;
}

void TouchDriveButtons::onStart() {
    if (!gasTexture) gasTexture = Texture::load("images/pedal_gas.png");
    if (!brakeTexture) brakeTexture = Texture::load("images/pedal_brake.png");
    if (!leftTexture) leftTexture = Texture::load("images/steer_left.png");
    if (!rightTexture) rightTexture = Texture::load("images/steer_right.png");
    refreshScheme();
}

void TouchDriveButtons::refreshScheme() {
    schemeCheckedAt_ = time().unscaledTime;
    steeringShown_ = storedSchemeIsButtons(engine());
}

Rect TouchDriveButtons::canvasArea() const {
    // Below the screen's top inset (a banner over the game), like the rest of the HUD.
    const Screen* screen = Screen::of(engine());
    // Without a usable size the area equals the canvas, so the scale is 1 and canvasScale does not
    // divide by zero.
    if (!screen || screen->width() <= 0 || screen->height() <= 0)
        return {0, 0, kCanvasWidth, kCanvasHeight};
    return screen->layoutArea();
}

Vec2 TouchDriveButtons::canvasScale() const {
    const Rect area = canvasArea();
    return {kCanvasWidth / area.width, kCanvasHeight / area.height};
}

void TouchDriveButtons::onFrame() {
    if (time().unscaledTime - schemeCheckedAt_ >= kSchemeRecheck) refreshScheme();
    // Cleared before the input check, so without input nothing stays held.
    gasHeld_ = brakeHeld_ = leftHeld_ = rightHeld_ = false;
    const Input* input = Input::of(engine());
    if (!input) return;
    const Vec2 scale = canvasScale();
    const float top = canvasArea().y;
    auto press = [&](Vec2 screenPixels) {
        // With an area 960 x 640 starting at y 40, pixel (860, 500) becomes (430, 230), inside the
        // default gasRect.
        Vec2 p{screenPixels.x * scale.x, (screenPixels.y - top) * scale.y};
        // Or-ing keeps a button held when a later finger lands elsewhere.
        gasHeld_ |= gasRect.contains(p);
        brakeHeld_ |= brakeRect.contains(p);
        if (steeringShown_) {
            leftHeld_ |= leftRect.contains(p);
            rightHeld_ |= rightRect.contains(p);
        }
    };
    for (const Touch& t : input->touches())
        if (t.phase != Touch::Phase::Ended) press(t.position);
    if (input->mouseButton(0)) press(input->mousePosition());
}

void TouchDriveButtons::onGui() {
    Gui* gui = Gui::of(engine());
    if (!gui) return;
    const Vec2 scale = canvasScale();
    // The inverse of the mapping in onFrame: in that same area, canvas point (396, 196) is drawn
    // at pixel (792, 432).
    gui->setMatrix(
        Mat4::trs({0, canvasArea().y, 0}, Quat::identity(), {1 / scale.x, 1 / scale.y, 1}));
    auto draw = [&](const Rect& r, const std::shared_ptr<Texture>& tex, bool held) {
        if (!tex) return;
        gui->setColor(held ? kHeldTint : kIdleTint);
        gui->drawTexture(r, tex.get());
    };
    draw(brakeRect, brakeTexture, brakeHeld_);
    draw(gasRect, gasTexture, gasHeld_);
    if (steeringShown_) {
        draw(leftRect, leftTexture, leftHeld_);
        draw(rightRect, rightTexture, rightHeld_);
    }
    // The tint is state of the shared Gui and would colour whatever is drawn next.
    gui->setColor(Color::white());
}

} // namespace eng
