// Sources in the silent back end: they play for their clip's length (scaled by
// pitch), loop, stop, pause, follow their object, and temporary sources go.
#include "audio_fixture.h"
#include "platform/core/engine.h"

using namespace audio_test;

namespace {
class AudioSources : public AudioFixture {};
} // namespace

// A voice lasts clip length / pitch, so 0.6 s at pitch 2 sounds for 0.3 s. At 90% of that time the
// source still plays, at 110% it has ended.
TEST_F(AudioSources, PlayLastsTheClipLengthDividedByPitch) {
    struct Case {
        float pitch;
        float seconds; // how long a 0.6 s clip sounds
    } cases[] = {{1, 0.6f}, {2, 0.3f}, {0.5f, 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        auto* s = sourceWith(silentClip(0.6f));
        s->pitch = c.pitch;
        EXPECT_FALSE(s->isPlaying());
        s->play();
        EXPECT_TRUE(s->isPlaying()) << "at once, before any frame";
        stepSeconds(c.seconds * 0.9f);
        EXPECT_TRUE(s->isPlaying());
        // playbackTime counts clip seconds, not elapsed ones, so it is near 0.54 at every pitch.
        EXPECT_NEAR(s->playbackTime(), 0.6f * 0.9f, 0.02f);
        stepSeconds(c.seconds * 0.2f);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(audio().voices().activeCount(), 0) << "the voice is free again";
    }
}

TEST_F(AudioSources, PitchChangedWhilePlayingChangesTheRemainingTime) {
    auto* s = sourceWith(silentClip(1.0f));
    s->play();
    stepSeconds(0.5f);
    s->pitch = 2; // the second half now takes 0.25 s
    // 0.2 s at double speed leaves 0.1 s of the clip, and the next 0.1 s of real time runs past
    // its end.
    stepSeconds(0.2f);
    EXPECT_TRUE(s->isPlaying());
    stepSeconds(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSources, LoopKeepsPlayingUntilStopped) {
    auto* s = sourceWith(silentClip(0.25f));
    s->loop = true;
    s->play();
    // 1.1 s is four full loops of 0.25 s and about 0.1 s of the fifth, so the playback time must
    // have wrapped.
    stepSeconds(1.1f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->playbackTime(), 0.25f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio().voices().activeCount(), 0);
    // Turning the loop off lets the clip run out.
    s->play();
    stepSeconds(0.1f);
    // The clip is about 0.1 s in, so the next 0.2 s crosses its 0.25 s end once, now without
    // looping.
    s->loop = false;
    stepSeconds(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSources, PlayAgainRestartsAndPauseHoldsThePlace) {
    auto* s = sourceWith(silentClip(0.5f));
    s->play();
    stepSeconds(0.3f);
    // If this did not restart the clip, the 0.3 s already played plus the next 0.2 s would reach
    // its end.
    s->play();
    EXPECT_NEAR(s->playbackTime(), 0.0f, 1e-6f);
    EXPECT_EQ(audio().voices().activeCount(), 1) << "one voice, not two";
    stepSeconds(0.2f);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // The pause outlasts the whole clip to show that no time passes for it. Playback goes on from
    // 0.2 s, is at 0.45 s after the next step and passes 0.5 s with the last one.
    stepSeconds(2.0f);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    stepSeconds(0.25f);
    EXPECT_TRUE(s->isPlaying());
    stepSeconds(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSources, SoundsRunInRealTimeWhenTheGameIsPaused) {
    auto* s = sourceWith(silentClip(0.5f));
    s->play();
    // Stops scaled game time; the voice must advance on unscaled frame time and still end after
    // 0.5 s.
    engine().time().timeScale = 0;
    stepSeconds(0.6f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSources, DisablingOrDestroyingStopsAndFreesTheVoice) {
    auto* a = sourceWith(silentClip(5.0f), "A");
    auto* b = sourceWith(silentClip(5.0f), "B");
    a->play();
    b->play();
    a->setEnabled(false);
    EXPECT_FALSE(a->isPlaying());
    // Destruction gets a frame to take effect before the voices are counted; disabling, checked
    // above, stops the source at once.
    engine().destroy(&b->object());
    step(1);
    EXPECT_EQ(audio().voices().activeCount(), 0);
    // Playing a disabled source does nothing; enabling it plays on awake.
    a->play();
    EXPECT_FALSE(a->isPlaying());
    a->setEnabled(true);
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(AudioSources, SourcesFollowTheirObjectAndSettingsEveryFrame) {
    auto clip = silentClip(5.0f);
    auto* s = sourceWith(clip);
    s->spatialBlend = 1;
    s->minDistance = 2;
    s->maxDistance = 40;
    s->object().transform().setPosition({1, 2, 3});
    s->play();
    // No frame has run yet, so the values checked first come from play() itself; the later ones
    // are refreshed by step(1) on the same voice.
    int v = voiceOf(*clip);
    ASSERT_GE(v, 0);
    EXPECT_TRUE(backend().params(v).spatial);
    EXPECT_EQ(backend().params(v).position, eng::Vec3(1, 2, 3)) << "placed when it starts";
    s->object().transform().setPosition({-4, 0, 9});
    s->volume = 0.25f;
    s->pitch = 1.5f;
    step(1);
    EXPECT_EQ(backend().params(v).position, eng::Vec3(-4, 0, 9));
    EXPECT_FLOAT_EQ(backend().params(v).gain, 0.25f);
    EXPECT_FLOAT_EQ(backend().params(v).pitch, 1.5f);
    EXPECT_FLOAT_EQ(backend().params(v).minDistance, 2);
    EXPECT_FLOAT_EQ(backend().params(v).maxDistance, 40);
    s->mute = true;
    s->spatialBlend = 0;
    step(1);
    EXPECT_FLOAT_EQ(backend().params(v).gain, 0);
    EXPECT_FALSE(backend().params(v).spatial);
}

TEST_F(AudioSources, OneShotsPlayOverTheClipAndCountAsPlaying) {
    auto* s = sourceWith(silentClip(1.0f));
    s->volume = 0.5f;
    auto bang = silentClip(0.3f);
    s->playOneShot(bang, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    // voiceOf returns the lowest voice holding the clip, so it is asked while bang has only one.
    int v = voiceOf(*bang);
    ASSERT_GE(v, 0);
    // Source volume times one-shot volume: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(backend().params(v).gain, 0.25f);
    s->play();
    s->playOneShot(bang);
    // The clip and two overlapping bangs, each on its own voice.
    EXPECT_EQ(audio().voices().activeCount(), 3);
    stepSeconds(0.4f);
    EXPECT_EQ(audio().voices().activeCount(), 1) << "the one-shots ended, the clip goes on";
    s->playOneShot(bang);
    s->stop();
    EXPECT_EQ(audio().voices().activeCount(), 0) << "stop ends one-shots too";
}

TEST_F(AudioSources, PlayClipAtPointFreesItsObjectWhenTheClipEnds) {
    auto clip = silentClip(0.5f);
    eng::Ref<eng::Object> temp =
        eng::AudioSource::playClipAtPoint(engine(), clip, {10, 0, -5}, 0.8f);
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->transform().position(), eng::Vec3(10, 0, -5));
    int v = voiceOf(*clip);
    ASSERT_GE(v, 0);
    EXPECT_TRUE(backend().params(v).spatial);
    EXPECT_EQ(backend().params(v).position, eng::Vec3(10, 0, -5));
    EXPECT_FLOAT_EQ(backend().params(v).gain, 0.8f);
    stepSeconds(0.4f);
    EXPECT_TRUE(temp);
    // The Ref turns false by itself once the object is destroyed, here 0.6 s in for a 0.5 s clip.
    stepSeconds(0.2f);
    EXPECT_FALSE(temp) << "destroyed once silent";
    EXPECT_EQ(audio().voices().activeCount(), 0);
    EXPECT_EQ(eng::AudioSource::playClipAtPoint(engine(), nullptr, {}, 1), nullptr);
}

TEST_F(AudioSources, MuteSilencesAllAndUnmuteRestoresTheMasterVolume) {
    audio().setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(backend().masterGain(), 0.5f);
    audio().setMuted(true);
    EXPECT_FLOAT_EQ(backend().masterGain(), 0);
    // A volume set while muted is stored and takes effect on unmuting; values above 1 are held at
    // 1.
    audio().setMasterVolume(0.7f);
    EXPECT_FLOAT_EQ(backend().masterGain(), 0) << "still muted";
    audio().setMuted(false);
    EXPECT_FLOAT_EQ(backend().masterGain(), 0.7f);
    audio().setMasterVolume(3);
    EXPECT_FLOAT_EQ(audio().masterVolume(), 1);
}
