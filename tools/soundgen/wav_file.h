// Writes 16-bit PCM WAV files.
#pragma once

#include "dsp.h"

#include <string>

namespace soundgen {

// Writes the sound as a canonical 44-byte-header RIFF/WAVE file; samples are clamped to
// [-1, 1] and rounded to 16 bits. Returns false if the file could not be written.
bool writeWav(const std::string& path, const Audio& audio);

} // namespace soundgen
