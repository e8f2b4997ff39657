/*
 * Settles on a camera rig at start, then turns C presses into SetCamera calls with a wrapping mode
 * counter.
 */
#include "presentation/camera_mode_key.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/input/input.h"
#include "presentation/car_cameras.h"

namespace offroad {

void cameraModeKey::describe(eng::Fields<cameraModeKey>& f) {
    f.field("rig", &cameraModeKey::rig).field("modeCount", &cameraModeKey::modeCount);
}

void cameraModeKey::onStart() {
    if (rig) return;
    CarCameras* found = object().getComponent<CarCameras>();
    if (!found) found = engine().findComponent<CarCameras>();
    rig.reset(found);
}

void cameraModeKey::onFrame() {
    const eng::Input* input = engine().service<eng::Input>();
    // A modeCount of 0 must stop here, before the modulo divides by it.
    if (!input || !rig || modeCount <= 0 || !input->keyDown(eng::Key::C)) return;
    // With six modes the first press gives 1 and the sixth returns to 0.
    mode_ = (mode_ + 1) % modeCount;
    rig->SetCamera(mode_);
}

} // namespace offroad
