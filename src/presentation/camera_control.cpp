/*
 * Steps camNumber through the camera list on a C press, then sets the listed cameras' enabled
 * states to match.
 */
#include "presentation/camera_control.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace offroad {

namespace {

// Skips an empty entry or an object without a camera; such an entry still takes its turn in the
// cycle.
void enableCamera(const eng::Ref<eng::Object>& entry, bool enabled) {
    if (auto* camera = entry ? entry->getComponent<eng::Camera>() : nullptr)
        camera->setEnabled(enabled);
}

} // namespace

void cameraControl::describe(eng::Fields<cameraControl>& f) {
    f.field("camNumber", &cameraControl::camNumber).field("cameras", &cameraControl::cameras);
    f.operation("ChangeCamera", &cameraControl::ChangeCamera);
}

void cameraControl::onFrame() {
    const eng::Input* input = engine().service<eng::Input>();
    if (input && input->keyDown(eng::Key::C)) ChangeCamera();
}

void cameraControl::ChangeCamera() {
    const int count = int(cameras.size());
    // Keeps the indexing below in range; camNumber stays as it was.
    if (count == 0) return;
    // A number outside the list (a designer value) starts again at the first camera.
    camNumber = camNumber >= 0 && camNumber < count - 1 ? camNumber + 1 : 0;
    for (int i = 0; i < count; ++i)
        if (i != camNumber) enableCamera(cameras[size_t(i)], false);
    // Enabled last, so an object listed twice still ends up on.
    enableCamera(cameras[size_t(camNumber)], true);
}

} // namespace offroad
