// The offroad program: the game in a window, or headless for scripts and CI.
#include "app/command_line.h"
#include "app/game_host.h"
#include "app/quit_signals.h"
#include "app/script_runner.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/host/program_folder.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace offroad;
    CommandLine cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.error.empty()) {
        std::cerr << "offroad: " << cl.error << "\n";
        return 2;
    }
    if (cl.help) {
        std::cout << usageText();
        return 0;
    }

    Script script;
    if (!cl.scriptPath.empty()) {
        std::string text, error;
        if (!readScriptText(cl.scriptPath, text, error)) {
            std::cerr << "offroad: " << error << "\n";
            return 2;
        }
        script = parseScript(text);
        if (!script.error.empty()) {
            std::cerr << "offroad: script error: " << script.error << "\n";
            return 2;
        }
        // A headless run with a screenshot renders offscreen through GL.
        for (auto& line : script.lines)
            if (line.words[0] == "screenshot") cl.host.offscreenRendering = true;
    }

    // An installed game reads its data next to the program; a build tree reads the
    // source's assets and the generated content.
    eng::Assets::setRoots(eng::Assets::defaultRoots(eng::programFolder()));
    std::string roots;
    for (auto& r : eng::Assets::roots())
        roots += (roots.empty() ? "" : ", ") + r;
    eng::Log::info("assets: " + roots);

    installQuitSignals();
    GameHost host(cl.host);
    if (!host.start()) return 2;
    int status = 0;
    if (!cl.scriptPath.empty()) {
        ScriptRunner runner(host, std::cout, std::cerr);
        status = runner.run(script);
        // A data error is a bad data file whatever the script did after it, also when the
        // script's own `load` met it and failed.
        if (host.scenes().errorCount() > 0) status = 2;
    } else {
        status = host.runInteractive();
    }
    // Stopped by a signal: the host still shuts down (and saves) on the way out, and the
    // status tells the run was cut short.
    if (quitSignal() != 0) {
        eng::Log::info("stopped by signal " + std::to_string(quitSignal()));
        status = 128 + quitSignal();
    }
    return status;
}
