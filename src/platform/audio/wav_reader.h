#pragma once

#include "platform/audio/audio_clip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

// A WAV file that cannot be read; the message names the file and what is wrong.
class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a RIFF/WAVE file held in memory: PCM 8, 16, 24 or 32-bit, or IEEE
// float 32-bit, mono or stereo (plain or WAVE_FORMAT_EXTENSIBLE headers). 8 and
// 16-bit data become a 16-bit clip, the rest a float clip. Unknown chunks are
// skipped. Throws WavError for anything malformed or unsupported; `name` is
// used in the message and as the clip's name.
std::shared_ptr<AudioClip> decodeWav(const uint8_t* bytes, size_t size, const std::string& name);

// Reads and decodes a WAV file by its full path; throws WavError.
std::shared_ptr<AudioClip> readWavFile(const std::string& filePath);

} // namespace eng
