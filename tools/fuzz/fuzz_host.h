#pragma once

#include "app/game_host.h"
#include "platform/core/log.h"

#include <memory>

namespace offroad::fuzz {

// The game, headless with nothing rendered or saved, made once per fuzzing process.
// Log lines are not printed: printing each would slow the runs down.
inline GameHost& host() {
    static std::unique_ptr<GameHost> host = [] {
        eng::Log::setPrintLevel(eng::LogLevel::Off);
        HostOptions o;
        o.headless = true;
        o.storePath = ":memory:";
        o.seed = 1;
        o.seedGiven = true;
        return std::make_unique<GameHost>(o);
    }();
    return *host;
}

} // namespace offroad::fuzz
