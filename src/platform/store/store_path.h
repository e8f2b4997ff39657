#pragma once

#include <string>

namespace eng {

// The store file inside the per-user data folder. The app passes SDL's preference path
// (SDL_GetPrefPath("offroad-studio", "offroad")); an empty folder means the working directory.
std::string defaultStorePath(const std::string& prefDir);

} // namespace eng
