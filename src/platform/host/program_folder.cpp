/*
 * Copies the path SDL allocated, then frees it; null becomes empty.
 */
#include "platform/host/program_folder.h"

#include <SDL.h>

namespace eng {

std::string programFolder() {
    char* path = SDL_GetBasePath();
    std::string folder = path ? path : "";
    SDL_free(path);
    return folder;
}

} // namespace eng
