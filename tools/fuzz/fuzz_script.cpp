// Automation scripts: any text parses into commands of known shapes or one error, and
// a parsed script runs against a small scene (when it asks for few frames and writes
// no files).
#include "app/script.h"
#include "app/script_commands.h"
#include "app/script_runner.h"
#include "fuzz_host.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// False for scripts that would run for long or write screenshots.
bool quickAndHarmless(const offroad::Script& script) {
    for (const offroad::ScriptLine& line : script.lines) {
        const std::string& cmd = line.words[0];
        if (cmd == "screenshot") return false;
        if (cmd == "frames" || cmd == "wait" || cmd == "hold") {
            const std::string& amount = line.words.back();
            char* end = nullptr;
            double v = std::strtod(amount.c_str(), &end);
            double frames = cmd == "frames" ? v : v * 60;
            if (!(frames <= 10)) return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    offroad::Script script =
        offroad::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!script.error.empty()) return 0;
    for (const offroad::ScriptLine& line : script.lines) {
        const offroad::ScriptCommand* command = offroad::findScriptCommand(line.words.at(0));
        const int n = static_cast<int>(line.words.size());
        if (!command || n < command->minWords ||
            (command->maxWords >= 0 && n > command->maxWords) ||
            line.quoted.size() != line.words.size())
            std::abort();
    }
    if (!quickAndHarmless(script)) return 0;
    offroad::GameHost& host = offroad::fuzz::host();
    host.scenes().addInlineScene("small", R"({"objects": [
        {"name": "Logger", "components": [{"class": "MomentLogger", "fields": {"label": "a"}}]},
        {"name": "Panel", "active": false, "children": [{"name": "Caption"}]}]})");
    host.engine().loadScene("small");
    host.frame(1.0f / 60.0f);
    std::ostringstream out, err;
    offroad::ScriptRunner(host, out, err).run(script);
    return 0;
}
