#include "game/race/race_keys.h"

#include "game/race/main_scene_script.h"
#include "platform/data/fields.h"
#include "platform/input/input.h"

namespace offroad {

void raceKeys::describe(eng::Fields<raceKeys>&) {}

void raceKeys::onFrame() {
    eng::Input* input = eng::Input::of(engine());
    auto* race = object().getComponent<mainSceneScript>();
    if (!input || !race) return;
    // Pausing stops frames' game time, not frames: these keys still answer.
    if (input->keyDown(eng::Key::Escape) || input->keyDown(eng::Key::P)) race->OnPauseClick();
    if (input->keyDown(eng::Key::C)) race->ChangeCamera();
    if (input->keyDown(eng::Key::L)) race->LeaverShift();
}

} // namespace offroad
