#pragma once

// The JSON type of scene and prefab files, whole: for engine code (src/platform),
// the automation script's runner and tests. Gameplay code sees the name alone
// (json_fwd.h, through the engine's headers) and never a JSON value.
#include "platform/data/json_fwd.h"
#include "platform/data/value_codec.h"

#include <nlohmann/json.hpp>

namespace eng {

// A value as JSON, through its codec (writeValue).
template <class T>
Json toJson(const T& v) {
    Json j;
    writeValue(v, j);
    return j;
}

} // namespace eng
