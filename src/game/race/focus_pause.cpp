#include "game/race/focus_pause.h"

#include "game/race/main_scene_script.h"
#include "platform/data/fields.h"
#include "vehicles/car_control.h"

namespace offroad {

void FocusPause::describe(eng::Fields<FocusPause>&) {}

void FocusPause::onFocusChanged(bool hasFocus) {
    if (hasFocus) return;
    mainSceneScript* race = object().getComponent<mainSceneScript>();
    if (!race || race->isGameOver || race->isPaused) return;
    const CarControl* car =
        race->currentVhicle ? race->currentVhicle->getComponent<CarControl>() : nullptr;
    if (car && !car->isAlife) return;
    race->OnPauseClick();
    // At once: the GUI step that would hold the time may not come while away.
    engine().time().timeScale = 0;
}

} // namespace offroad
