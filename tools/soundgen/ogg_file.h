// Writes Ogg Vorbis files (the game streams its music from them).
#pragma once

#include "dsp.h"

#include <string>

namespace soundgen {

// Encodes the sound at variable bit rate (quality -0.1 .. 1; 0.4 is about 64 kbit/s for
// stereo at 22050 Hz) with libvorbisenc. The stream's serial number is fixed, so the same
// sound always gives the same bytes. Returns false if the file could not be written.
bool writeOgg(const std::string& path, const Audio& audio, float quality = 0.4f);

} // namespace soundgen
