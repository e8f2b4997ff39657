#include "app/script.h"

#include <map>
#include <sstream>

namespace offroad {

namespace {

struct Shape {
    int minWords, maxWords; // including the command itself
};

// Each command with the number of words it takes (-1: any number).
const std::map<std::string, Shape> kShapes = {
    {"frames", {2, 2}}, {"wait", {2, 2}},    {"click", {3, 3}},      {"click-px", {3, 3}},
    {"ui", {2, 2}},     {"key", {2, 2}},     {"hold", {3, 3}},       {"axis", {3, 3}},
    {"load", {2, 2}},   {"call", {4, -1}},   {"set", {4, 5}},        {"teleport", {3, 6}},
    {"print", {2, 6}},  {"expect", {3, -1}}, {"screenshot", {2, 2}}, {"drive", {6, 6}},
    {"focus", {2, 2}},
};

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
        auto it = kShapes.find(words[0]);
        int n = static_cast<int>(words.size());
        if (s.error.empty()) {
            if (it == kShapes.end())
                s.error = "line " + std::to_string(number) + ": unknown command '" + words[0] + "'";
            else if (n < it->second.minWords ||
                     (it->second.maxWords >= 0 && n > it->second.maxWords))
                s.error = "line " + std::to_string(number) + ": wrong number of words for '" +
                          words[0] + "'";
        }
        s.lines.push_back({number, std::move(words), std::move(quoted)});
    }
    return s;
}

} // namespace offroad
