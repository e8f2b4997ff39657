#include "app/game_host.h"

#include "game_registry.h"
#include "platform/core/log.h"
#include "platform/store/memory_store.h"

#include <chrono>

namespace offroad {

GameHost::GameHost(const HostOptions& options) : options_(options) {
    registerAllComponents();
    unsigned seed = options.seedGiven
                        ? options.seed
                        : static_cast<unsigned>(
                              std::chrono::steady_clock::now().time_since_epoch().count());
    engine_.random().seed(seed);
    engine_.setStore(std::make_unique<eng::MemoryStore>());
    engine_.setSceneLoader(&scenes_);
    engine_.setBuildList(eng::SceneFiles::readBuildList());

    // Back ends, in the order their frame hooks run (each install adds its system).
    // -- install: input
    // -- install: physics
    // -- install: audio
    // -- install: render
    // -- install: gui
    // -- install: packages
}

GameHost::~GameHost() = default;

void GameHost::frame(float dt) { engine_.frame(dt); }

int GameHost::runInteractive() {
    while (!engine_.quitRequested()) frame(options_.frameTime);
    return 0;
}

} // namespace offroad
