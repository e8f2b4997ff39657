#pragma once

#include <string>
#include <vector>

namespace offroad {

// One command of an automation script: its words and its line number.
struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
    std::vector<bool> quoted; // the word was written in "double quotes": always a string
};

struct Script {
    std::vector<ScriptLine> lines;
    std::string error; // the first malformed line, when there is one
};

// Splits the text into commands ('#' starts a comment; words split on spaces;
// "double quotes" keep spaces) and checks each command's shape.
Script parseScript(const std::string& text);

// Reads a script file ("-": standard input); false with a one-line error when it
// is not a readable file (a folder, a missing file, a read error).
bool readScriptText(const std::string& path, std::string& text, std::string& error);

} // namespace offroad
