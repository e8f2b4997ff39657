#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

// Where the game's files are: the hand-written assets/ folder and the folder of
// generated content. Relative asset paths are looked up in each root in turn.
class Assets {
public:
    // The roots for a program in `programFolder`: the folder in $OFFROAD_ASSETS first
    // when set; then an installed game's data folder (OFFROAD_INSTALLED_DATA, relative
    // to the program, e.g. ../share/offroad) when it holds the scene list, else the
    // source tree's assets/ and the build tree's generated content. The roots before
    // any setRoots are those of an empty program folder.
    static std::vector<std::string> defaultRoots(const std::string& programFolder);
    static void setRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& roots();
    // The full path of an existing asset, or nothing.
    static std::optional<std::string> resolve(const std::string& relativePath);
    static std::optional<std::string> readText(const std::string& relativePath);
};

} // namespace eng
