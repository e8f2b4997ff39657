/*
 * Blinks a lamp by switching its mesh renderer on and off, with startTime as the one clock both
 * phases share. onStart hides the lamp and starts the clock; each frame then turns the lamp to the
 * camera and changes phase once the current one has run out.
 */
#include "vehicles/siren_light_script.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace offroad {

namespace {

void setLit(eng::Object& o, bool lit) {
    if (auto* r = o.getComponent<eng::MeshRenderer>()) r->setEnabled(lit);
}

} // namespace

void sirenLightScript::describe(eng::Fields<sirenLightScript>& f) {
    f.field("lightTime", &sirenLightScript::lightTime)
        .field("stopTime", &sirenLightScript::stopTime)
        .field("isLight", &sirenLightScript::isLight)
        .field("startTime", &sirenLightScript::startTime)
        .field("camera", &sirenLightScript::camera);
}

void sirenLightScript::onStart() {
    setLit(object(), false);
    startTime = time().time;
    // A scene that leaves the camera unset gets the one the player looks through.
    if (!camera)
        if (eng::Camera* main = eng::Camera::main(engine())) camera.reset(&main->transform());
}

void sirenLightScript::onFrame() {
    if (camera) transform().lookAt(*camera);
    const float now = time().time;
    // With stopTime 0.1 and the last switch at 2.00, a frame at 2.05 stays dark and one at 2.11
    // lights the lamp.
    if (!isLight && now > startTime + stopTime) {
        isLight = true;
        setLit(object(), true);
        // Restarting from now also keeps the test below from ending the lit phase in this same
        // frame.
        startTime = now;
    }
    if (isLight && now > startTime + lightTime) {
        isLight = false;
        setLit(object(), false);
        startTime = now;
    }
}

} // namespace offroad
