#pragma once

#include "app/game_host.h"

#include <string>
#include <vector>

namespace offroad {

struct CommandLine {
    HostOptions host;
    std::string scriptPath; // "-" reads standard input
    bool help = false;
    std::string error; // set when the options are bad
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

} // namespace offroad
