/*
 * Reads an automation script and splits it into checked lines of words. readScriptText fetches the
 * whole text; parseScript strips comments, splits each line and checks it against the command
 * table. Parsing goes on after a bad line but keeps only the first error, so check error before
 * running the lines.
 */
#include "app/script.h"

#include "app/script_commands.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace offroad {

namespace {

// Quotes are dropped and may open inside a word: a"b c"d becomes the single word ab cd. A quote
// sets have, so "" yields an empty word. quoted gets one entry per word, true if any part was in
// quotes.
std::vector<std::string> splitWords(const std::string& line, std::vector<bool>& quoted) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuotes = false, have = false, wasQuoted = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            have = wasQuoted = true;
        } else if (!inQuotes && (c == ' ' || c == '\t' || c == '\r')) {
            if (have) {
                words.push_back(cur);
                quoted.push_back(wasQuoted);
            }
            cur.clear();
            have = wasQuoted = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) {
        words.push_back(cur);
        quoted.push_back(wasQuoted);
    }
    return words;
}

} // namespace

Script parseScript(const std::string& text) {
    Script s;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A '#' outside quotes starts a comment.
        bool inQuotes = false;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '"') inQuotes = !inQuotes;
            if (raw[i] == '#' && !inQuotes) {
                raw.resize(i);
                break;
            }
        }
        std::vector<bool> quoted;
        auto words = splitWords(raw, quoted);
        if (words.empty()) continue;
        const ScriptCommand* command = findScriptCommand(words[0]);
        int n = static_cast<int>(words.size());
        // n counts the command itself, so minWords 2 means one argument; a negative maxWords means
        // no upper limit.
        if (s.error.empty()) {
            if (!command)
                s.error = "line " + std::to_string(number) + ": unknown command '" + words[0] + "'";
            else if (n < command->minWords || (command->maxWords >= 0 && n > command->maxWords))
                s.error = "line " + std::to_string(number) + ": wrong number of words for '" +
                          words[0] + "'";
        }
        // number also counts blank and comment lines, so it matches the file. The move comes last
        // because the checks above read words.
        s.lines.push_back({number, std::move(words), std::move(quoted)});
    }
    return s;
}

bool readScriptText(const std::string& path, std::string& text, std::string& error) {
    std::ostringstream all;
    if (path == "-") {
        all << std::cin.rdbuf();
        text = all.str();
        return true;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read script " + path +
                (std::filesystem::is_directory(path, ec) ? ": it is a folder" : "");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (in) all << in.rdbuf();
    // An empty file sets the fail bit on all, not on in, so it still succeeds with empty text.
    if (!in || in.bad()) {
        error = "cannot read script " + path;
        return false;
    }
    text = all.str();
    return true;
}

} // namespace offroad
