#pragma once

#include "app/game_host.h"
#include "platform/core/log.h"

namespace offroad::fuzz {

// The game, headless with nothing rendered or saved, made once per fuzzing process.
// Log lines are not printed: printing each would slow the runs down. It is never taken
// down: at exit the engine's static registries (global shader textures, say) may be
// destroyed before a static owner of the game would be, and its components' disable
// steps would then write into freed memory.
inline GameHost& host() {
    static GameHost* host = [] {
        eng::Log::setPrintLevel(eng::LogLevel::Off);
        HostOptions o;
        o.headless = true;
        o.storePath = ":memory:";
        o.seed = 1;
        o.seedGiven = true;
        return new GameHost(o);
    }();
    return *host;
}

} // namespace offroad::fuzz
