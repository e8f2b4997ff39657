#pragma once

// The name of the JSON type of scene and prefab files, for headers: they pass it
// by reference only, so what includes them does not compile the JSON library.
#include <nlohmann/json_fwd.hpp>

namespace eng {
using Json = nlohmann::json;
}
