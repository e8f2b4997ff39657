// WAV files: any bytes decode to a clip or are refused with a WavError.
#include "platform/audio/wav_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto clip = eng::decodeWav(data, size, "fuzz.wav");
        (void)clip;
    } catch (const eng::WavError&) {
    }
    return 0;
}
