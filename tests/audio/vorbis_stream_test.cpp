// Music streamed from Ogg Vorbis files: the decoder's refusals, and the OpenAL back end
// playing a stream through its ring of buffers on whatever device there is.
#include "platform/audio/audio_clip.h"
#include "platform/audio/openal_backend.h"
#include "platform/audio/vorbis_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Tests stay silent: OpenAL Soft mixes into its null output unless told otherwise.
const bool silentDriver = setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/0) == 0;

const std::string kSounds = std::string(OFFROAD_GENERATED_DIR) + "/sounds/";

TEST(VorbisStream, RefusesWhatIsNotOggVorbisAndSaysWhy) {
    struct Case {
        const char* name;
        std::string path;
    };
    for (const Case& c : {Case{"missing", kSounds + "no_such_track.ogg"},
                          Case{"a WAV file", kSounds + "crash1.wav"}}) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(eng::VorbisStream::open(c.path, &why), nullptr);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(eng::AudioClip::streamed(c.path), nullptr);
    }
}

TEST(VorbisStream, ReadsInPiecesAndRewindsToTheSameStart) {
    auto stream = eng::VorbisStream::open(kSounds + "music2.ogg");
    ASSERT_NE(stream, nullptr);
    std::vector<int16_t> first(2 * 1000), again(2 * 1000);
    ASSERT_EQ(stream->read(first.data(), 1000), 1000);
    std::vector<int16_t> rest(2 * 4096);
    int64_t total = 1000;
    for (int64_t got; (got = stream->read(rest.data(), 4096)) > 0;)
        total += got;
    EXPECT_EQ(total, stream->frames());
    EXPECT_EQ(stream->read(rest.data(), 4096), 0) << "the end stays the end";
    ASSERT_TRUE(stream->rewind());
    ASSERT_EQ(stream->read(again.data(), 1000), 1000);
    EXPECT_EQ(first, again);
}

TEST(OpenAlStreaming, AStreamedClipPlaysOnAndStops) {
    ASSERT_TRUE(silentDriver);
    std::string why;
    auto backend = eng::openOpenAlBackend(2, &why);
    if (!backend) GTEST_SKIP() << "no OpenAL device: " << why;
    auto clip = eng::AudioClip::load("sounds/music1.ogg");
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->isStreamed());
    backend->setMasterGain(0); // a test plays nothing out loud
    eng::VoiceParams params;
    params.loop = true;
    backend->start(0, clip, params);
    // Well past what the first buffers hold (about 1.5 s) would take real time; a few
    // refills show the ring turning without the voice ending.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        backend->advance(0.02f);
        EXPECT_FALSE(backend->finished(0));
    }
    EXPECT_GT(backend->playbackTime(0), 0.0f);
    EXPECT_LT(backend->playbackTime(0), clip->length());
    backend->stop(0);
    EXPECT_TRUE(backend->finished(0));
    // The voice streams again after a stop.
    backend->start(0, clip, params);
    EXPECT_FALSE(backend->finished(0));
}

} // namespace
