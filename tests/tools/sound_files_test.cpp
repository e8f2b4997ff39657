// Checks the sound files soundgen writes into the generated sounds folder (WAV effects, Ogg
// Vorbis music): headers the audio backend can read, lengths the game expects, headroom, and
// loops without a click at the seam.
#include "platform/audio/vorbis_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Common form of both file types, so the checks need not know which decoder filled it.
struct Wav {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples; // interleaved, in [-1, 1)

    // Needs channels to be set: with 0 this would divide by zero.
    size_t frames() const { return samples.size() / size_t(channels); }
    double seconds() const { return double(frames()) / sampleRate; }
    float at(size_t frame, int channel) const {
        return samples[frame * size_t(channels) + size_t(channel)];
    }
};

// Copies the bytes because the offset may be unaligned for a direct read. The value takes the
// machine's byte order, which matches WAV on little-endian machines. The caller must make sure
// that 4 bytes remain.
uint32_t read32(const std::vector<char>& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint16_t read16(const std::vector<char>& b, size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// Walks the RIFF chunks the way a strict loader does; fails the test on any inconsistency.
void loadWav(const std::string& path, Wav& wav) {
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    // 44 bytes is the smallest usual header: 12 for RIFF and WAVE, 24 for the format chunk and 8
    // for the data chunk's id and size.
    ASSERT_GE(b.size(), 44u);
    ASSERT_EQ(std::string(b.data(), 4), "RIFF");
    ASSERT_EQ(read32(b, 4), b.size() - 8) << "RIFF size must cover the whole file";
    ASSERT_EQ(std::string(b.data() + 8, 4), "WAVE");
    bool haveFormat = false;
    // The condition guarantees a complete 8-byte chunk header before it is read.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.data() + at, 4);
        const uint32_t size = read32(b, at + 4);
        ASSERT_LE(at + 8 + size, b.size()) << id << " chunk runs past the end";
        if (id == "fmt ") {
            // The fields read below end 16 bytes into the chunk's content, so a shorter chunk
            // would be read past its end.
            ASSERT_GE(size, 16u);
            EXPECT_EQ(read16(b, at + 8), 1) << "integer PCM";
            wav.channels = read16(b, at + 10);
            wav.sampleRate = int(read32(b, at + 12));
            const uint16_t bits = read16(b, at + 22);
            EXPECT_EQ(bits, 16);
            EXPECT_EQ(read16(b, at + 20), wav.channels * 2) << "block align";
            // For 44100 Hz stereo at 2 bytes a sample this is 176400.
            EXPECT_EQ(read32(b, at + 16), uint32_t(wav.sampleRate * wav.channels * 2))
                << "byte rate";
            haveFormat = true;
        } else if (id == "data") {
            // The frame size in the next check comes from the format chunk's channel count.
            ASSERT_TRUE(haveFormat) << "format chunk must come first";
            ASSERT_EQ(size % uint32_t(wav.channels * 2), 0u) << "whole frames";
            wav.samples.resize(size / 2);
            // The cast to int16_t restores the sign: 0x8000 becomes -32768 and then -1.0, while
            // the largest value, 32767, stays just below 1.
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = float(int16_t(read16(b, at + 8 + 2 * i))) / 32768.0f;
            return;
        }
        // Chunks start at even offsets, so an odd size has a padding byte after it: a chunk of 5
        // bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    FAIL() << path << " has no data chunk";
}

// Decodes an Ogg Vorbis file whole through the game's streaming decoder.
void loadOgg(const std::string& path, Wav& wav) {
    std::string why;
    auto stream = eng::VorbisStream::open(path, &why);
    ASSERT_NE(stream, nullptr) << path << ": " << why;
    wav.channels = stream->channels();
    wav.sampleRate = stream->sampleRate();
    // Room for 4096 frames; the decoder counts in frames, while the block holds one value per
    // channel.
    std::vector<int16_t> block(size_t(4096 * wav.channels));
    // The last block may be short, so only got * channels values are taken from it. Zero or a
    // negative result ends the loop.
    for (int64_t got; (got = stream->read(block.data(), 4096)) > 0;)
        for (size_t i = 0; i < size_t(got * wav.channels); ++i)
            wav.samples.push_back(float(block[i]) / 32768.0f);
    EXPECT_EQ(int64_t(wav.frames()), stream->frames()) << "the stated length is the decoded one";
}

// Picks the decoder by file extension; everything but .ogg is read as WAV.
void loadSound(const std::string& file, Wav& wav) {
    const std::string path = std::string(OFFROAD_GENERATED_DIR) + "/sounds/" + file;
    if (path.ends_with(".ogg"))
        loadOgg(path, wav);
    else
        loadWav(path, wav);
}

// The range of seconds includes both ends. loops decides which of the two seam checks applies.
struct SoundCase {
    const char* file;
    int channels;
    double minSeconds, maxSeconds;
    bool loops;
};

// gtest finds this by argument type and prints the file name in messages instead of the raw bytes
// of the struct.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.file;
}

class SoundFile : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, IsReadableWithExpectedLengthAndHeadroom) {
    const SoundCase& c = GetParam();
    Wav wav;
    // A failed ASSERT inside loadSound returns only from the function it stands in; this wrapper
    // stops the test as well, before it checks a half-filled Wav.
    ASSERT_NO_FATAL_FAILURE(loadSound(c.file, wav));
    EXPECT_EQ(wav.channels, c.channels);
    EXPECT_TRUE(wav.sampleRate == 22050 || wav.sampleRate == 44100) << wav.sampleRate;
    EXPECT_GE(wav.seconds(), c.minSeconds);
    EXPECT_LE(wav.seconds(), c.maxSeconds);
    float peak = 0;
    for (float x : wav.samples)
        peak = std::max(peak, std::abs(x));
    EXPECT_LT(peak, 0.98f) << "no sample may reach full scale";
    EXPECT_GT(peak, 0.1f) << "the sound must not be (nearly) silent";
}

// A loop's step from its last frame back to its first must look like any other step in it;
// a click at the loop point is a step far larger than nearly all of them. A one-shot must
// start and end at silence, or it clicks when it starts or stops.
TEST_P(SoundFile, JoinsWithoutAClick) {
    const SoundCase& c = GetParam();
    Wav wav;
    ASSERT_NO_FATAL_FAILURE(loadSound(c.file, wav));
    const size_t n = wav.frames();
    // Leaves at least two steps between frames for the ranking below.
    ASSERT_GT(n, 2u);
    // Channels are checked apart, because samples are interleaved and neighbours in the vector may
    // belong to different channels.
    for (int ch = 0; ch < wav.channels; ++ch) {
        SCOPED_TRACE(testing::Message() << "channel " << ch);
        const float first = wav.at(0, ch), last = wav.at(n - 1, ch);
        if (!c.loops) {
            EXPECT_LT(std::abs(first), 0.01f);
            EXPECT_LT(std::abs(last), 0.01f);
            continue;
        }
        std::vector<float> steps;
        for (size_t i = 1; i < n; ++i)
            steps.push_back(std::abs(wav.at(i, ch) - wav.at(i - 1, ch)));
        std::sort(steps.begin(), steps.end());
        // Sorted ascending, this entry is the 99th percentile: of 22049 steps it is the one at
        // index 21828. A percentile, unlike the maximum, is not raised by one lone jump elsewhere
        // in the loop.
        EXPECT_LE(std::abs(first - last), steps[steps.size() * 99 / 100]);
    }
}

// Music is expected in stereo and effects in mono. The part of each file name before the dot must
// be unique, as it becomes the test name.
INSTANTIATE_TEST_SUITE_P(Generated, SoundFile,
                         testing::Values(SoundCase{"engine_loop.wav", 1, 1.0, 2.0, true},
                                         SoundCase{"crash1.wav", 1, 0.4, 1.2, false},
                                         SoundCase{"crash2.wav", 1, 0.4, 1.2, false},
                                         SoundCase{"crash3.wav", 1, 0.4, 1.2, false},
                                         SoundCase{"ui_click.wav", 1, 0.02, 0.3, false},
                                         SoundCase{"skid.wav", 1, 0.5, 4.0, true},
                                         SoundCase{"wind.wav", 1, 2.0, 10.0, true},
                                         SoundCase{"music1.ogg", 2, 60.0, 90.0, true},
                                         SoundCase{"music2.ogg", 2, 60.0, 90.0, true},
                                         SoundCase{"music3.ogg", 2, 60.0, 90.0, true}),
                         [](const testing::TestParamInfo<SoundCase>& info) {
                             // A test name may not contain a dot, so engine_loop.wav becomes
                             // engine_loop.
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
