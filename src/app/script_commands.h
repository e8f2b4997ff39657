#pragma once

#include <string>

namespace offroad {

class ScriptRunner;
struct ScriptLine;

// One automation command: its name, how many words it takes and what runs it.
struct ScriptCommand {
    const char* name;
    int minWords, maxWords; // including the command itself; -1: any number
    // false stops the script as a bad script (exit status 2).
    bool (ScriptRunner::*run)(const ScriptLine& line);
};

// The command of that name, or null.
const ScriptCommand* findScriptCommand(const std::string& name);

} // namespace offroad
