#pragma once

// The JSON type of scene and prefab files. Only engine code (src/platform) and
// the .cpp files that declare component fields include this.
#include <nlohmann/json.hpp>

namespace eng {
using Json = nlohmann::json;
}
