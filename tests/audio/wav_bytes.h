// Builds WAV files byte by byte for the reader tests, including broken ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audio_test {

struct WavLayout {
    uint16_t formatTag = 1; // 1 PCM, 3 float, 0xFFFE extensible
    uint16_t subFormat = 1; // format inside an extensible header
    uint16_t channels = 1;
    uint32_t sampleRate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;             // -1: channels * bits / 8
    std::vector<uint8_t> data;       // the data chunk's bytes
    bool extraChunkFirst = false;    // a "LIST" chunk of odd size before fmt
    long long dataSizeOverride = -1; // the size written in the data chunk header
    long long riffSizeOverride = -1; // the size written in the RIFF header
    uint32_t fmtSize = 16;           // 16, or 40 for extensible
    bool withFmt = true;
    bool withData = true;
};

inline void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
inline void putId(std::vector<uint8_t>& b, const char* id) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(id[i]));
}

inline std::vector<uint8_t> makeWav(const WavLayout& s) {
    std::vector<uint8_t> b;
    putId(b, "RIFF");
    put32(b, 0); // patched below
    putId(b, "WAVE");
    if (s.extraChunkFirst) {
        putId(b, "LIST");
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0}); // odd size, padded
    }
    if (s.withFmt) {
        uint32_t fmtSize = s.formatTag == 0xFFFE ? 40 : s.fmtSize;
        putId(b, "fmt ");
        put32(b, fmtSize);
        uint16_t align = uint16_t(s.blockAlign >= 0 ? s.blockAlign : s.channels * (s.bits / 8));
        put16(b, s.formatTag);
        put16(b, s.channels);
        put32(b, s.sampleRate);
        put32(b, s.sampleRate * align);
        put16(b, align);
        put16(b, s.bits);
        if (s.formatTag == 0xFFFE) {
            put16(b, 22);
            put16(b, s.bits);
            put32(b, 0);
            put16(b, s.subFormat);
            const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            b.insert(b.end(), guidTail, guidTail + 14);
        } else if (fmtSize > 16) {
            b.resize(b.size() + (fmtSize - 16), 0);
        }
    }
    if (s.withData) {
        putId(b, "data");
        put32(b, uint32_t(s.dataSizeOverride >= 0 ? s.dataSizeOverride : s.data.size()));
        b.insert(b.end(), s.data.begin(), s.data.end());
        if (s.data.size() & 1) b.push_back(0);
    }
    uint32_t riff = uint32_t(s.riffSizeOverride >= 0 ? s.riffSizeOverride : b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4); // little-endian host
    return b;
}

inline std::vector<uint8_t> pcm16(std::initializer_list<int16_t> v) {
    std::vector<uint8_t> b;
    for (int16_t x : v)
        put16(b, uint16_t(x));
    return b;
}

inline std::vector<uint8_t> float32(std::initializer_list<float> v) {
    std::vector<uint8_t> b;
    for (float f : v) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(b, u);
    }
    return b;
}

} // namespace audio_test
