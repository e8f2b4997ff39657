// Registers every component class that scene data can name.
#include "game_registry.h"

#include "game/game_components.h"
#include "platform/audio/install_audio.h"
#include "platform/data/component_registry.h"
#include "platform/gui/gui_system.h"
#include "platform/packages/package_components.h"
#include "platform/physics/physics.h"
#include "platform/render/install_render.h"
#include "presentation/presentation_registry.h"
#include "vehicles/vehicle_components.h"

namespace offroad {

// Fills the one shared component registry, engine modules first and then the game's own classes,
// by handing it to each module's registration function. A static flag makes repeated calls
// harmless, so callers need not know whether it has run before.
void registerAllComponents() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made from inside one of them returns at once instead
    // of starting the list again.
    done = true;
    auto& r = eng::ComponentRegistry::instance();
    // -- register: engine modules
    eng::registerPhysicsComponents(r);
    eng::registerRenderComponents(r);
    eng::registerGuiComponents(r);
    eng::registerAudioComponents(r);
    eng::registerPackageComponents(r);
    // -- register: game
    registerPresentationComponents(r);
    registerGameComponents(r);
    registerVehicleComponents(r);
}

} // namespace offroad
