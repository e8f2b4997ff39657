// Whose ears the scene uses, and how voices are shared out when they run short.
#include "audio_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace audio_test;

namespace {

class Listeners : public AudioFixture {
protected:
    eng::Object* objectAt(const std::string& name, eng::Vec3 p) {
        eng::Object* o = engine().createObject(name);
        o->transform().setPosition(p);
        return o;
    }
};

// Stands in for the renderer's camera, which audio knows by class name only.
struct FakeCamera : eng::Component {};

} // namespace

TEST_F(Listeners, TheLastEnabledListenerWinsElseACameraElseTheOrigin) {
    eng::Object* cam = objectAt("Cam", {0, 5, 0});
    cam->addComponent<FakeCamera>()->setClassName("Camera");
    step(1);
    EXPECT_EQ(audio().listenerObject(), cam) << "no listener: the camera's ears";
    EXPECT_EQ(backend().listenerPosition(), eng::Vec3(0, 5, 0));

    eng::Object* a = objectAt("A", {1, 0, 0});
    // A yaw of 90 turns forward from +z to +x, the direction asked of the back end once A is
    // heard.
    a->transform().setEulerAngles({0, 90, 0}); // facing +x
    auto* la = a->addComponent<eng::AudioListener>();
    eng::Object* b = objectAt("B", {2, 0, 0});
    auto* lb = b->addComponent<eng::AudioListener>();
    step(1);
    // B's listener was added after A's, so it was enabled last; switching it off hands the ears
    // back to A, not to the camera.
    EXPECT_EQ(audio().listenerObject(), b);
    lb->setEnabled(false);
    step(1);
    EXPECT_EQ(audio().listenerObject(), a);
    EXPECT_EQ(backend().listenerPosition(), eng::Vec3(1, 0, 0));
    EXPECT_TRUE(nearlyEqual(backend().listenerForward(), eng::Vec3(1, 0, 0)));
    EXPECT_TRUE(nearlyEqual(backend().listenerUp(), eng::Vec3(0, 1, 0)));
    // The move and the switching fall in one frame. B still stands at x = 2, so reading 7 shows
    // both that A won and that its new place was used.
    a->transform().setPosition({7, 0, 0});
    lb->setEnabled(true);
    la->setEnabled(false);
    la->setEnabled(true); // enabled last again
    step(1);
    EXPECT_EQ(backend().listenerPosition(), eng::Vec3(7, 0, 0)) << "follows its object";

    engine().destroy(a);
    engine().destroy(b);
    engine().destroy(cam);
    // Destroyed objects go at the end of a frame, so the second step is a whole frame without
    // them.
    step(2);
    EXPECT_EQ(audio().listenerObject(), nullptr);
    EXPECT_EQ(backend().listenerPosition(), eng::Vec3());
}

TEST(AudioVoices, ANewSoundTakesTheOldestVoiceThatDoesNotLoop) {
    // Three voices keep the sharing easy to trace: one loop and two one-shots fill them, and the
    // next sound has to take one over.
    eng::NullAudioBackend backend(3);
    eng::AudioVoices voices(backend);
    auto clip = silentClip(1.0f);
    eng::VoiceParams once, looped;
    looped.loop = true;
    eng::VoiceHandle loop1 = voices.play(clip, looped);
    eng::VoiceHandle first = voices.play(clip, once);
    eng::VoiceHandle second = voices.play(clip, once);
    // loop1 is older than first but loops, so it is passed over and first is cut off.
    eng::VoiceHandle third = voices.play(clip, once);
    EXPECT_TRUE(voices.isPlaying(loop1));
    EXPECT_FALSE(voices.isActive(first)) << "the oldest one-shot gave up its voice";
    EXPECT_TRUE(voices.isPlaying(second));
    EXPECT_TRUE(voices.isPlaying(third));
    // Both handles name the same slot, yet the old one reads as inactive, so a handle must carry
    // more than its index.
    EXPECT_EQ(third.index, first.index);
    voices.stop(first); // a stale handle leaves the voice's new sound alone
    EXPECT_TRUE(voices.isPlaying(third));

    voices.stop(second);
    voices.stop(third);
    eng::VoiceHandle loop2 = voices.play(clip, looped);
    eng::VoiceHandle loop3 = voices.play(clip, looped);
    eng::LogCapture log;
    EXPECT_FALSE(voices.play(clip, once)) << "every voice loops: refused";
    EXPECT_FALSE(voices.play(clip, once));
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "voices"), 1) << "warned once";
    EXPECT_TRUE(voices.isPlaying(loop2) && voices.isPlaying(loop3) && voices.isPlaying(loop1));
    EXPECT_FALSE(voices.play(nullptr, once));
}

TEST(AudioVoices, DesignerValuesAreMadeSafeForTheBackEnd) {
    eng::NullAudioBackend backend(1);
    eng::AudioVoices voices(backend);
    eng::VoiceParams p;
    p.pitch = 0;
    p.gain = -1;
    p.minDistance = 10;
    p.maxDistance = 5;
    // The pool has one voice, so the sound lands on voice 0, the one read back below.
    voices.play(silentClip(1.0f), p);
    EXPECT_GT(backend.params(0).pitch, 0);
    EXPECT_EQ(backend.params(0).gain, 0);
    EXPECT_GE(backend.params(0).maxDistance, backend.params(0).minDistance);
}
