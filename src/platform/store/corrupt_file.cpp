/*
 * Moves a damaged database out of the way under a name nobody uses yet. moveCorruptFile asks
 * corruptFileName for one free target, then renames the main file and its companions to it, so
 * they stay together.
 */
#include "platform/store/corrupt_file.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {

// Files SQLite keeps next to a database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

// symlink_status does not follow links, so a dangling link counts as taken, and so does a name
// whose status cannot be read.
bool taken(const std::string& name) {
    std::error_code ec;
    if (std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found)
        return true;
    for (const char* suffix : kCompanions) {
        if (std::filesystem::symlink_status(name + suffix, ec).type() !=
            std::filesystem::file_type::not_found)
            return true;
    }
    return false;
}

bool exists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::symlink_status(name, ec).type() !=
           std::filesystem::file_type::not_found;
}

} // namespace

// For "a.db" and utc 0 this gives "a.db.corrupt-19700101T000000", then the same with "-1" if that
// is taken.
std::string corruptFileName(const std::string& path, std::time_t utc) {
    std::tm parts{};
    gmtime_r(&utc, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &parts);
    const std::string base = path + ".corrupt-" + stamp;
    if (!taken(base)) return base;
    for (int n = 1;; ++n) {
        std::string candidate = base + "-" + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

std::string moveCorruptFile(const std::string& path, std::time_t utc, std::string& error) {
    const std::string target = corruptFileName(path, utc);
    std::error_code ec;
    // A missing main file is no error: its companions still move and the target name is returned.
    if (exists(path)) {
        std::filesystem::rename(path, target, ec);
        if (ec) {
            error = "cannot rename " + path + " to " + target + ": " + ec.message();
            return {};
        }
    }
    for (const char* suffix : kCompanions) {
        if (!exists(path + suffix)) continue;
        std::filesystem::rename(path + suffix, target + suffix, ec);
        if (ec) {
            error =
                "cannot rename " + path + suffix + " to " + target + suffix + ": " + ec.message();
            return {};
        }
    }
    return target;
}

} // namespace eng
