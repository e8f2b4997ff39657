#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

// Where the game's files are: the hand-written assets/ folder and the folder of
// generated content. Relative asset paths are looked up in each root in turn.
class Assets {
public:
    static void setRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& roots();
    // The full path of an existing asset, or nothing.
    static std::optional<std::string> resolve(const std::string& relativePath);
    static std::optional<std::string> readText(const std::string& relativePath);
};

} // namespace eng
