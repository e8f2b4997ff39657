/*
 * Finds asset files by trying an ordered list of root folders, where the first root holding the
 * file wins. The list is filled with defaults on first use and can be replaced through setRoots;
 * readText builds on resolve.
 */
#include "platform/data/assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

namespace {
std::vector<std::string>& rootList() {
    static std::vector<std::string> r = Assets::defaultRoots("");
    return r;
}
} // namespace

std::vector<std::string> Assets::defaultRoots(const std::string& programFolder) {
    std::vector<std::string> v;
    // Comes first so that its files override those of the later roots; an empty variable counts as
    // unset.
    if (const char* env = std::getenv("OFFROAD_ASSETS"); env && *env) v.push_back(env);
    if (!programFolder.empty()) {
        auto installed =
            (std::filesystem::path(programFolder) / OFFROAD_INSTALLED_DATA).lexically_normal();
        // The error_code overload reports failure as false instead of throwing, so an unreadable
        // folder falls through to the development roots.
        std::error_code ec;
        if (std::filesystem::is_regular_file(installed / "scenes/build.json", ec)) {
            v.push_back(installed.string());
            return v;
        }
    }
    v.push_back(OFFROAD_ASSETS_DIR);
    v.push_back(OFFROAD_GENERATED_DIR);
    return v;
}

void Assets::setRoots(std::vector<std::string> roots) {
    rootList() = std::move(roots);
}

const std::vector<std::string>& Assets::roots() {
    return rootList();
}

std::optional<std::string> Assets::resolve(const std::string& relativePath) {
    // Asset paths never climb out of their roots.
    if (relativePath.empty() || relativePath.find("..") != std::string::npos) return std::nullopt;
    for (auto& root : rootList()) {
        std::filesystem::path p = std::filesystem::path(root) / relativePath;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> Assets::readText(const std::string& relativePath) {
    auto p = resolve(relativePath);
    if (!p) return std::nullopt;
    // Binary mode keeps the bytes as stored, without line-ending translation.
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace eng
