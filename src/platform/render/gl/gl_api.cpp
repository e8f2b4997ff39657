/*
 * Defines the pointers that gl_api.h declares and fills them in list order through SDL. They start
 * as null, so nothing in eng::gl may be called before load has returned true.
 */
#include "platform/render/gl/gl_api.h"

#include <SDL.h>

namespace eng::gl {

#define ENG_GL_DEFINE(type, name) type name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

bool load(const char** missing) {
// Stops at the first name not found: pointers before it are already set, those after it keep their
// old value. The name reported is a string literal, so the caller need not free it.
#define ENG_GL_LOAD(type, name)                                                                    \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                              \
    if (!name) {                                                                                   \
        if (missing) *missing = "gl" #name;                                                        \
        return false;                                                                              \
    }
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
    return true;
}

} // namespace eng::gl
