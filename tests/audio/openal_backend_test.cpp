// The OpenAL back end on whatever device this machine has: it opens and plays,
// or says why not, and the engine then runs silently instead of failing.
#include "audio_fixture.h"
#include "platform/audio/install_audio.h"
#include "platform/audio/openal_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <cstdlib>

using namespace audio_test;

namespace {
// Tests stay silent: OpenAL Soft mixes into its null output unless told otherwise. Set
// before main, since the library reads it once.
const bool silentDriver = setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/0) == 0;
} // namespace

TEST(OpenAlBackend, PlaysOnTheDeviceOrExplainsWhyNot) {
    std::string why;
    auto backend = eng::openOpenAlBackend(4, &why);
    if (!backend) GTEST_SKIP() << "no OpenAL device: " << why;
    EXPECT_STREQ(backend->name(), "openal");
    ASSERT_GE(backend->voiceCount(), 1);
    EXPECT_EQ(eng::openOpenAlBackend(4), nullptr) << "one OpenAL back end at a time";

    // A 2D stereo float clip and a 3D stereo one (played as a mono mix).
    auto clip = eng::AudioClip::fromSamples(std::vector<float>(2 * 22050, 0.0f), 2, 22050);
    eng::VoiceParams flat, placed;
    placed.spatial = true;
    placed.position = {3, 0, 4};
    backend->setListener({}, {0, 0, 1}, {0, 1, 0});
    backend->setMasterGain(0); // a test plays nothing out loud
    backend->start(0, clip, flat);
    EXPECT_FALSE(backend->finished(0));
    backend->setPaused(0, true);
    EXPECT_FALSE(backend->finished(0)) << "paused is not finished";
    backend->setPaused(0, false);
    if (backend->voiceCount() > 1) {
        backend->start(1, clip, placed);
        EXPECT_FALSE(backend->finished(1));
        backend->stop(1);
        EXPECT_TRUE(backend->finished(1));
    }
    backend->stop(0);
    EXPECT_TRUE(backend->finished(0));
    backend->advance(3.0f); // frees the buffers of clips that are gone
}

TEST(OpenAlBackend, InstallingAudioWithADeviceAskedForNeverFails) {
    eng::Engine engine;
    eng::installAudio(engine, /*headless=*/false);
    eng::AudioSystem* audio = eng::AudioSystem::of(engine);
    ASSERT_NE(audio, nullptr);
    std::string name = audio->backend().name();
    EXPECT_TRUE(name == "openal" || name == "null") << name;

    eng::Object* o = engine.createObject("Speaker");
    auto* s = o->addComponent<eng::AudioSource>();
    s->mute = true;
    s->clip = silentClip(0.1f);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    for (int i = 0; i < 3; ++i)
        engine.frame(1.0f / 60.0f);
}

TEST(OpenAlBackend, WithoutADeviceTheEngineFallsBackToSilence) {
    ASSERT_TRUE(silentDriver);
    auto held = eng::openOpenAlBackend(1); // nobody else gets the device now
    if (!held) GTEST_SKIP() << "no OpenAL device to hold";
    eng::LogCapture log;
    eng::Engine engine;
    eng::installAudio(engine, /*headless=*/false);
    EXPECT_STREQ(eng::AudioSystem::of(engine)->backend().name(), "null");
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "playing silently"));
}

TEST(OpenAlBackend, HeadlessAlwaysUsesTheNullBackEnd) {
    eng::Engine engine;
    eng::installAudio(engine, /*headless=*/true);
    EXPECT_STREQ(eng::AudioSystem::of(engine)->backend().name(), "null");
}
