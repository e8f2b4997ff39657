/*
 * Adds a slash only when the folder lacks one: "a" and "a/" both give "a/store.db".
 */
#include "platform/store/store_path.h"

namespace eng {

std::string defaultStorePath(const std::string& prefDir) {
    if (prefDir.empty()) return "store.db";
    if (prefDir.back() == '/') return prefDir + "store.db";
    return prefDir + "/store.db";
}

} // namespace eng
