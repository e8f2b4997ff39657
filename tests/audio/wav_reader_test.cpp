// The WAV reader: the formats the game's files and tools use decode to the right
// samples, and every kind of broken file is an error that says what is wrong.
#include "platform/audio/wav_reader.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>

#include <random>

using namespace audio_test;

namespace {

// The name given here is the one RejectsMalformedFilesWithAReason looks for in each message.
std::shared_ptr<eng::AudioClip> decode(const std::vector<uint8_t>& b) {
    return eng::decodeWav(b.data(), b.size(), "test.wav");
}

// The message of the WavError the bytes raise, or "" when they decode.
std::string errorOf(const std::vector<uint8_t>& b) {
    // Only WavError is turned into text; an exception of another type leaves this helper and fails
    // the calling test.
    try {
        decode(b);
    } catch (const eng::WavError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(WavReader, DecodesEachSupportedFormat) {
    struct Case {
        const char* what;
        WavLayout layout;
        int channels;
        int64_t frames;
        eng::SampleFormat format;
        float first, last; // first and last sample as floats
    };
    WavLayout u8;
    u8.bits = 8;
    // Unsigned bytes centre on 128: 0 gives (0 - 128) / 128 = -1 and 255 gives 127 / 128. Three
    // bytes is an odd size, so makeWav adds a pad byte that must not count as a fourth frame.
    u8.data = {0, 128, 255};
    WavLayout s16;
    s16.channels = 2;
    s16.sampleRate = 44100;
    // Four samples in two channels make two frames, so the last value checked is the right channel
    // of frame 1.
    s16.data = pcm16({-32768, 16384, 0, 32767});
    WavLayout f32;
    f32.formatTag = 3;
    f32.bits = 32;
    f32.data = float32({0.25f, 2.0f, -0.5f}); // out of range is clamped
    WavLayout ext;
    ext.formatTag = 0xFFFE;
    ext.subFormat = 1;
    ext.data = pcm16({100, -100});
    // The extra chunk states size 3 but takes up 4 bytes, so a reader that forgets the pad byte
    // looks for fmt one byte too early.
    ext.extraChunkFirst = true;
    WavLayout s24;
    s24.bits = 24;
    // Low byte first: 00 00 80 is -8388608 and FF FF 7F is 8388607, each divided by 8388608.
    s24.data = {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}; // most negative, most positive
    // The defaults write a data chunk of size 0, which is a valid clip of no frames rather than an
    // error.
    WavLayout empty;
    const Case cases[] = {
        {"8-bit unsigned", u8, 1, 3, eng::SampleFormat::Int16, -1.0f, 127.0f / 128.0f},
        {"16-bit stereo", s16, 2, 2, eng::SampleFormat::Int16, -1.0f, 32767.0f / 32768.0f},
        {"float", f32, 1, 3, eng::SampleFormat::Float32, 0.25f, -0.5f},
        {"extensible after a padded chunk", ext, 1, 2, eng::SampleFormat::Int16, 100 / 32768.0f,
         -100 / 32768.0f},
        {"24-bit", s24, 1, 2, eng::SampleFormat::Float32, -1.0f, 8388607.0f / 8388608.0f},
        {"no samples", empty, 1, 0, eng::SampleFormat::Int16, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = decode(makeWav(c.layout));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), int(c.layout.sampleRate));
        EXPECT_EQ(clip->frames(), c.frames);
        EXPECT_EQ(clip->format(), c.format);
        EXPECT_FLOAT_EQ(clip->length(), float(c.frames) / c.layout.sampleRate);
        // With no frames the last index would be -1, so there is no sample to ask for.
        if (c.frames == 0) continue;
        EXPECT_FLOAT_EQ(clip->sample(0, 0), c.first);
        EXPECT_FLOAT_EQ(clip->sample(c.frames - 1, c.channels - 1), c.last);
    }
}

TEST(WavReader, RejectsMalformedFilesWithAReason) {
    // Starts from a valid mono layout of four samples and applies one change, so the message can
    // only be about that change. The change runs after the data is set and may replace it.
    auto with = [](auto change) {
        WavLayout s;
        s.data = pcm16({1, 2, 3, 4});
        change(s);
        return makeWav(s);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason; // words the message must contain
    };
    std::vector<uint8_t> notRiff = with([](WavLayout&) {});
    std::memcpy(notRiff.data(), "RIFX", 4);
    // The sizes are measured against 8 bytes of samples: a claim of 9 is one byte too many, and
    // block align 3 disagrees with the 2 bytes of a 16-bit mono frame.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"not RIFF", notRiff, "not a RIFF"},
        {"RIFF larger than the file", with([](WavLayout& s) { s.riffSizeOverride = 1000; }),
         "truncated"},
        {"data chunk past the end", with([](WavLayout& s) { s.dataSizeOverride = 9; }), "claims 9"},
        {"data chunk size near 4 GiB", with([](WavLayout& s) { s.dataSizeOverride = 0xFFFFFFF0; }),
         "claims"},
        {"short fmt chunk", with([](WavLayout& s) { s.fmtSize = 12; }), "fmt chunk of 12"},
        {"zero channels", with([](WavLayout& s) { s.channels = 0; }), "zero channels"},
        {"six channels", with([](WavLayout& s) { s.channels = 6; }), "6 channels"},
        {"12-bit", with([](WavLayout& s) { s.bits = 12; }), "12-bit PCM"},
        {"64-bit float", with([](WavLayout& s) { s.formatTag = 3, s.bits = 64; }), "64-bit float"},
        {"compressed", with([](WavLayout& s) { s.formatTag = 2; }), "sample format 2"},
        {"sample rate 0", with([](WavLayout& s) { s.sampleRate = 0; }), "sample rate 0"},
        {"block align", with([](WavLayout& s) { s.blockAlign = 3; }), "block align 3"},
        {"half a frame of data", with([](WavLayout& s) {
             // Three 16-bit samples are 6 bytes, which is one and a half frames of 4 bytes.
             s.channels = 2, s.data = pcm16({1, 2, 3});
         }),
         "whole number"},
        {"no fmt", with([](WavLayout& s) { s.withFmt = false; }), "no fmt"},
        {"no data", with([](WavLayout& s) { s.withData = false; }), "no data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bytes that decode give an empty message, which fails both searches below.
        std::string err = errorOf(c.bytes);
        EXPECT_NE(err.find("test.wav"), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

TEST(WavReader, NeverReadsOutsideTheBytesOfBrokenFiles) {
    WavLayout s;
    s.channels = 2;
    s.extraChunkFirst = true;
    s.data = pcm16({1, 2, 3, 4, 5, 6});
    const std::vector<uint8_t> good = makeWav(s);
    // Every shorter prefix is a truncated file.
    for (size_t n = 0; n < good.size(); ++n) {
        // The RIFF size still describes the full file, so each cut is shorter than its header
        // claims; n = 0 tries no bytes at all.
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
        EXPECT_NE(errorOf(cut), "") << "prefix of " << n << " bytes";
    }
    // Damaged headers decode or fail cleanly; the sanitizer build checks the reads.
    std::mt19937 rng(7);
    // The fixed seed damages the same bytes in each run, so a failure can be repeated.
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<uint8_t> bad = good;
        // The file is 68 bytes with samples from byte 56, so the first 60 cover all the headers
        // and two samples. An index may repeat, leaving fewer than three bytes changed.
        for (int k = 0; k < 3; ++k)
            bad[rng() % 60] = uint8_t(rng());
        // Either outcome is accepted, so the message is dropped.
        errorOf(bad);
    }
}

TEST(WavReader, MissingFileIsAWavError) {
    // A file that cannot be opened raises the same type as bad bytes do, so one catch covers both.
    EXPECT_THROW(eng::readWavFile("/nonexistent/dir/x.wav"), eng::WavError);
}
