/*
 * Copies the path SDL allocated into a string and frees it, turning null into an empty string.
 */
#include "platform/host/user_folder.h"

#include <SDL.h>

namespace eng {

std::string userDataFolder(const std::string& organisation, const std::string& program) {
    char* path = SDL_GetPrefPath(organisation.c_str(), program.c_str());
    std::string folder = path ? path : "";
    SDL_free(path);
    return folder;
}

} // namespace eng
