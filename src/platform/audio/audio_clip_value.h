#pragma once

// Scene-data values for sound clips: a component's `std::shared_ptr<AudioClip>`
// (or a vector of them) is written in scene files as the clip's asset path,
// "sounds/crash1.wav", or null. Include this in the .cpp that describes the fields.
#include "platform/audio/audio_clip.h"
#include "platform/data/value_codec.h"

#include <memory>

namespace eng {

// Loads (or takes from the cache) the named WAV or Ogg asset; null or "" is no clip. A
// missing or malformed file is a DataError naming the file, path and reason.
void readValue(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx);
// The asset path, or null for no clip and for clips made in code.
void writeValue(const std::shared_ptr<AudioClip>& v, Json& out);

} // namespace eng
