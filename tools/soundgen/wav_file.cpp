/*
 * Writes float samples as a 16-bit PCM WAV file. The header goes out first, with its sizes
 * computed from the sample count, and then the converted samples follow in a single write.
 * Multi-byte values are split into bytes by hand, low byte first, so the output doesn't depend on
 * the machine's byte order.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {

namespace {

void put16(std::ofstream& out, uint16_t v) {
    char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    out.write(b, 4);
}

} // namespace

bool writeWav(const std::string& path, const Audio& audio) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t dataBytes = uint32_t(audio.samples.size() * 2);
    const uint16_t blockAlign = uint16_t(audio.channels * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 4 for WAVE, 24 for the format chunk and 8 for the data
    // chunk's header. With 100 samples it is 236.
    put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16); // size of the format block
    put16(out, 1);  // integer PCM
    put16(out, uint16_t(audio.channels));
    put32(out, uint32_t(audio.sampleRate));
    put32(out, uint32_t(audio.sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, 16); // bits per sample
    out.write("data", 4);
    put32(out, dataBytes);
    std::vector<char> pcm(audio.samples.size() * 2);
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        float x = std::clamp(audio.samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: -1.0 becomes -32767, or 0x8001, stored as 01
        // 80.
        auto v = uint16_t(int16_t(std::lround(x * 32767.0f)));
        pcm[2 * i] = char(v & 0xFF);
        pcm[2 * i + 1] = char(v >> 8);
    }
    out.write(pcm.data(), std::streamsize(pcm.size()));
    return bool(out);
}

} // namespace soundgen
