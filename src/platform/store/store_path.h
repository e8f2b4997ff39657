#pragma once

#include <string>

namespace eng {

// The store file inside the per-user data folder (userDataFolder in platform/host); an
// empty folder means the working directory.
std::string defaultStorePath(const std::string& prefDir);

} // namespace eng
