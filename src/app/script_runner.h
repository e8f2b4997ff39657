#pragma once

#include "app/game_host.h"
#include "app/script.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace offroad {

// Runs an automation script against a running game: drives frames and input,
// prints what it is asked to, and checks expectations.
class ScriptRunner {
public:
    ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err);

    // 0: ran and every expect held; 1: an expect (or a command) failed; 2: bad script.
    int run(const Script& script);

private:
    bool execute(const ScriptLine& line);
    bool expect(const ScriptLine& line);
    // The text a print form shows; consumes its words from `words` starting at `at`.
    bool printForm(const std::vector<std::string>& words, size_t& at, std::string& shown,
                   std::string& error);
    eng::Object* object(const std::string& path) const;
    void frames(int n);
    void failure(const ScriptLine& line, const std::string& what);

    GameHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    int failures_ = 0;
};

} // namespace offroad
