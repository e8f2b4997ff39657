#pragma once

#include "app/game_host.h"
#include "app/script.h"
#include "app/script_commands.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace eng {
class Input;
}

namespace offroad {

// Runs an automation script against a running game: drives frames and input,
// prints what it is asked to, and checks expectations.
class ScriptRunner {
public:
    ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err);

    // 0: ran and every expect held; 1: an expect (or a command) failed; 2: bad script.
    int run(const Script& script);

private:
    friend const ScriptCommand* findScriptCommand(const std::string& name);

    // The commands (script_commands.cpp); each returns false for a bad script.
    bool frames(const ScriptLine& line);
    bool wait(const ScriptLine& line);
    bool click(const ScriptLine& line);
    bool ui(const ScriptLine& line);
    bool key(const ScriptLine& line);
    bool hold(const ScriptLine& line);
    bool axis(const ScriptLine& line);
    bool drive(const ScriptLine& line);
    bool focus(const ScriptLine& line);
    bool load(const ScriptLine& line);
    bool call(const ScriptLine& line);
    bool set(const ScriptLine& line);
    bool setStore(const ScriptLine& line);
    bool setField(const ScriptLine& line);
    bool teleport(const ScriptLine& line);
    bool print(const ScriptLine& line);
    bool expect(const ScriptLine& line);
    bool screenshot(const ScriptLine& line);

    // The text a print form shows; consumes its words from `words` starting at `at`.
    bool printForm(const std::vector<std::string>& words, size_t& at, std::string& shown,
                   std::string& error);
    eng::Object* object(const std::string& path) const;
    // The input back end, or null after counting a failure of the line.
    eng::Input* input(const ScriptLine& line);
    void runFrames(long n);
    // Runs frames until `seconds` of frame time have passed (at least `atLeast` frames).
    void runSeconds(double seconds, long atLeast = 0);
    void failure(const ScriptLine& line, const std::string& what);
    bool bad(const ScriptLine& line, const std::string& why);

    GameHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    int failures_ = 0;
};

} // namespace offroad
