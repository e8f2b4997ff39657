/*
 * Samples the jeep in the late frame and draws the result in the GUI pass. The speed, bar share
 * and bar colour are kept in fields between the two, so drawing never touches the jeep itself.
 * onStart has to run first, since it supplies the race controller, the white texture, the unit
 * text and the hit points that count as full.
 */
#include "game/race/race_gauges.h"

#include "game/flow/stored_settings.h"
#include "game/race/main_scene_script.h"
#include "platform/data/fields.h"
#include "platform/gui/gui.h"
#include "platform/packages/vehicle/touch_drive_buttons.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "vehicles/car_control.h"

#include <algorithm>
#include <cmath>

namespace offroad {

void RaceGauges::describe(eng::Fields<RaceGauges>& f) {
    using C = RaceGauges;
    f.field("speedUnit", &C::speedUnit)
        .field("speedStyle", &C::speedStyle)
        .field("speedRect", &C::speedRect)
        .field("damageRect", &C::damageRect)
        .field("damageBack", &C::damageBack)
        .field("whole", &C::whole)
        .field("worn", &C::worn)
        .field("smoking", &C::smoking)
        .field("shownSpeed", &C::shownSpeed)
        .field("damageShare", &C::damageShare)
        .field("damageColor", &C::damageColor);
}

// When there is no jeep with a CarControl yet, the default of 1000 full hit points stays. The
// lower limit of 1 keeps the division in measure away from zero.
void RaceGauges::onStart() {
    race_.reset(object().getComponentInParent<mainSceneScript>());
    white_ = eng::Texture::solid(eng::Color::white());
    unit_ = textIn(speedUnit, storedLanguage(engine()));
    // The jeep starts whole: what it has now is its full budget.
    if (race_ && race_->currentVhicle)
        if (const CarControl* car = race_->currentVhicle->getComponent<CarControl>())
            fullHitPoints_ = std::max(car->hitPoints, 1.0f);
}

void RaceGauges::onLateFrame() {
    if (!race_ || !race_->currentVhicle) return;
    const eng::Object& jeep = *race_->currentVhicle;
    // The sign is dropped before rounding, so reversing at -12.4 km/h reads 12.
    if (const auto* v = jeep.getComponent<eng::VehicleController>())
        shownSpeed = static_cast<int>(std::lround(std::fabs(v->speedKmh())));
    // A wrecked jeep is passed as -1, which clamps to an empty bar whatever hit points it has
    // left.
    if (const CarControl* car = jeep.getComponent<CarControl>())
        measure(car->isAlife ? car->hitPoints : -1, fullHitPoints_);
}

// Length and colour use different scales: the length runs from zero hit points to full, the colour
// blend only from the smoke threshold to full. 250 of 1000 hit points give a share of 0.25.
void RaceGauges::measure(float hitPoints, float fullHitPoints) {
    damageShare = std::clamp(hitPoints / fullHitPoints, 0.0f, 1.0f);
    if (hitPoints < CarControl::kSmokeBelow) {
        damageColor = smoking;
        return;
    }
    // 0 exactly at the smoke threshold, which gives worn, and 1 at full hit points, which gives
    // whole.
    const float t =
        (hitPoints - CarControl::kSmokeBelow) / (fullHitPoints - CarControl::kSmokeBelow);
    damageColor = eng::lerp(worn, whole, std::clamp(t, 0.0f, 1.0f));
}

void RaceGauges::onGui() {
    eng::Gui* gui = eng::Gui::of(engine());
    if (!gui || !race_ || race_->isGameOver) return;
    // They sit between the pedals and leave with them (the map shown, the race over).
    const auto* pedals = object().getComponent<eng::TouchDriveButtons>();
    if (pedals && !pedals->enabled()) return;
    AutoResize(480, 320);
    gui->label(speedRect, std::to_string(shownSpeed) + " " + unit_, speedStyle);
    // The tint belongs to the shared Gui, so it is put back after the bar; otherwise whatever is
    // drawn next would take the damage colour.
    const eng::Color before = gui->color();
    gui->setColor(damageBack);
    gui->drawTexture(damageRect, white_.get());
    gui->setColor(damageColor);
    eng::Rect fill = damageRect;
    // Leaves a one-unit border of damageBack around the fill. With the default 84-unit bar the
    // inner width is 82, so a share of 0.5 fills 41.
    fill.x += 1, fill.y += 1, fill.height -= 2;
    fill.width = (damageRect.width - 2) * damageShare;
    gui->drawTexture(fill, white_.get());
    gui->setColor(before);
}

// Each axis is scaled on its own: a layout area of 960 x 480 scales the 480 x 320 canvas by 2
// across and 1.5 down. Without a Screen the scale is 1 and nothing is shifted.
void RaceGauges::AutoResize(float screenWidth, float screenHeight) {
    // The canvas of the pedals: the screen below its top inset, stretched.
    const eng::Screen* screen = eng::Screen::of(engine());
    const eng::Rect area =
        screen ? screen->layoutArea() : eng::Rect(0, 0, screenWidth, screenHeight);
    eng::Gui::of(engine())->setMatrix(
        eng::Mat4::trs({0, area.y, 0}, eng::Quat::identity(),
                       {area.width / screenWidth, area.height / screenHeight, 1}));
}

} // namespace offroad
