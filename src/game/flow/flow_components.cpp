/*
 * Ties each component name used in scene data to its class, so the strings must keep matching that
 * data even if a class is renamed.
 */
#include "game/flow/flow_components.h"

#include "game/flow/canvas_picture.h"
#include "game/flow/change_car_script.h"
#include "game/flow/main_menu_script.h"
#include "game/flow/showroom_stand.h"
#include "game/flow/translated_text.h"
#include "game/flow/turntable_driver.h"
#include "platform/data/component_registry.h"

namespace offroad {

void registerGameFlowComponents(eng::ComponentRegistry& r) {
    // SaveProblemNotice is not in this list; its own showWhenNeeded adds it to an object in code.
    r.add<mainMenuScript>("mainMenuScript");
    r.add<changeCarScript>("changeCarScript");
    r.add<turntableDriver>("turntableDriver");
    r.add<CanvasPicture>("CanvasPicture");
    r.add<TranslatedText>("TranslatedText");
    r.add<ShowroomStand>("ShowroomStand");
}

} // namespace offroad
