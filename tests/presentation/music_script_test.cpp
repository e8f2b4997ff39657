// Background music: which tracks a list plays, starting again when a track ends or is
// stopped, streamed tracks, and the stored music and sound volumes reaching the mixer.
#include "audio/audio_fixture.h"
#include "platform/core/engine.h"
#include "presentation/music_script.h"
#include "presentation/stored_volumes.h"

#include <map>

using namespace offroad;
using audio_test::silentClip;

namespace {

// music() builds the object under test and fills the shared fields; choices() and indexOf() read
// them, so music() has to run first, or the test must fill them itself.
class MusicScriptTest : public audio_test::AudioFixture {
protected:
    // A music object with `n` clips of `seconds` each; its first frame has run.
    eng::AudioSource* music(int n, float seconds = 10) {
        // Appends to clips, so a test that calls music() twice has to clear the list in between.
        for (int i = 0; i < n; ++i)
            clips.push_back(silentClip(seconds));
        eng::Object* o = engine().createObject("Music");
        source = o->addComponent<eng::AudioSource>();
        // Off, so that playback seen in a test is the script's doing.
        source->playOnAwake = false;
        script = o->addComponent<musicScript>();
        script->musicClips = clips;
        // The clips are in place before this frame, in which the script picks its first track.
        step(1);
        return source;
    }
    // Compares addresses, not contents; -1 means the clip is not from the list.
    int indexOf(const eng::AudioClip* clip) {
        for (size_t i = 0; i < clips.size(); ++i)
            if (clips[i].get() == clip) return int(i);
        return -1;
    }
    // How often each clip is chosen over `draws` stops of the source.
    std::map<int, int> choices(int draws) {
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) {
            // Stopping makes the script choose again on the next frame, so each round is one draw
            // without waiting for a track to end.
            source->stop();
            step(1);
            EXPECT_TRUE(source->isPlaying());
            ++counts[indexOf(source->clip.get())];
        }
        return counts;
    }

    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    eng::AudioSource* source = nullptr;
    musicScript* script = nullptr;
};

TEST_F(MusicScriptTest, ASingleTrackPlaysAgainAndAgain) {
    music(1, 0.5f);
    ASSERT_TRUE(source->isPlaying());
    // Finding a voice shows that the clip has reached the audio backend, beyond what the source
    // says of itself.
    const int voice = voiceOf(*clips[0]);
    ASSERT_GE(voice, 0);
    // Through three track lengths, music never stops for more than a frame.
    int silentFrames = 0;
    // 90 frames of 1/60 s are 1.5 s, three runs of the 0.5 s clip.
    for (int frame = 0; frame < 90; ++frame) {
        step(1);
        if (!source->isPlaying()) ++silentFrames;
        EXPECT_EQ(source->clip, clips[0]);
    }
    // isPlaying is read after each step, so a restart within the same frame counts as no gap.
    EXPECT_EQ(silentFrames, 0);
    EXPECT_EQ(choices(20), (std::map<int, int>{{0, 20}}));
}

TEST_F(MusicScriptTest, TheLastOfSeveralTracksIsNeverChosen) {
    // With several clips the draw leaves out the last index: two clips give only 0, three give 0
    // or 1.
    music(2);
    EXPECT_EQ(choices(50), (std::map<int, int>{{0, 50}})) << "two tracks: only the first";

    clips.clear();
    music(3);
    std::map<int, int> counts = choices(400);
    EXPECT_EQ(counts.count(2), 0u) << "three tracks: never the third";
    // About half each: 200 +- 50 is five standard deviations.
    EXPECT_NEAR(counts[0], 200, 50);
    // The deviation is the square root of 400 x 0.5 x 0.5, which is 10.
    EXPECT_NEAR(counts[1], 200, 50);
}

TEST_F(MusicScriptTest, AStoppedSourceStartsATrackOnTheNextFrame) {
    music(3);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    step(1);
    EXPECT_TRUE(source->isPlaying());
    // A finished track is followed at once too.
    source->clip = silentClip(0.05f);
    source->play();
    // Six frames are 0.1 s, twice the clip's length, so it ends within them.
    step(6);
    EXPECT_TRUE(source->isPlaying());
    // The short clip is not in the list and would give -1, so any other index proves that the
    // script replaced it.
    EXPECT_NE(indexOf(source->clip.get()), -1);
}

TEST_F(MusicScriptTest, AnEmptyListPlaysNothing) {
    // An empty list has no valid index to draw, so the source must be left alone.
    music(0);
    step(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(MusicScriptTest, GeneratedMusicIsStreamedFromOggFiles) {
    for (const char* path : {"sounds/music1.ogg", "sounds/music2.ogg", "sounds/music3.ogg"}) {
        SCOPED_TRACE(path);
        std::string why;
        auto clip = eng::AudioClip::load(path, &why);
        ASSERT_NE(clip, nullptr) << why;
        EXPECT_TRUE(clip->isStreamed());
        EXPECT_TRUE(clip->samples16().empty() && clip->samplesFloat().empty())
            << "nothing decoded up front";
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_GT(clip->length(), 60);
        clips.push_back(clip);
    }
    eng::Object* o = engine().createObject("Music");
    source = o->addComponent<eng::AudioSource>();
    source->playOnAwake = false;
    o->addComponent<musicScript>()->musicClips = clips;
    step(1);
    ASSERT_TRUE(source->isPlaying());
    stepSeconds(2);
    // The tolerance takes in the one frame played before the two seconds.
    EXPECT_NEAR(source->playbackTime(), 2, 0.1f);
}

TEST_F(MusicScriptTest, StoredVolumesScaleMusicAndOtherSoundsApartAtOnce) {
    eng::AudioSource* tune = music(1);
    tune->volume = 0.5f;
    // The output group is what sets music apart. engineNoise gets none here and follows the sound
    // volume.
    tune->output = kMusicGroup;
    eng::AudioSource* engineNoise = sourceWith(silentClip(10), "Jeep");
    engineNoise->play();
    step(1);
    const int tuneVoice = voiceOf(*clips[0]);
    const int noiseVoice = voiceOf(*engineNoise->clip);
    EXPECT_FLOAT_EQ(backend().params(tuneVoice).gain, 0.5f) << "no stored volume: full";
    EXPECT_FLOAT_EQ(backend().params(noiseVoice).gain, 1.0f);

    storeVolumes(engine(), 0.25f, 0.6f);
    // One frame is enough for voices that are already playing; neither source is restarted.
    step(1);
    // The gain is the source's own volume times the stored one: 0.5 x 0.25 = 0.125 for the music,
    // 1 x 0.6 for the noise.
    EXPECT_FLOAT_EQ(backend().params(tuneVoice).gain, 0.125f);
    EXPECT_FLOAT_EQ(backend().params(noiseVoice).gain, 0.6f);
    EXPECT_FLOAT_EQ(engine().store().getFloat(kMusicVolumeKey), 0.25f);
    EXPECT_FLOAT_EQ(engine().store().getFloat(kSoundVolumeKey), 0.6f);
}

TEST_F(MusicScriptTest, StoredVolumesReadAsFullWhenAbsentOrNotANumber) {
    struct Case {
        const char* name;
        bool present;
        float stored;
        float expected;
    };
    // Values are held to 0..1, so 4 reads as 1 and -1 as 0. The absent row has to come first: the
    // rows share one store, and the key stays in it once a later row has written it.
    for (const Case& c :
         {Case{"absent", false, 0, 1}, Case{"set", true, 0.3f, 0.3f}, Case{"above 1", true, 4, 1},
          Case{"below 0", true, -1, 0}, Case{"not a number", true, std::nanf(""), 1}}) {
        SCOPED_TRACE(c.name);
        if (c.present) engine().store().setFloat(kMusicVolumeKey, c.stored);
        EXPECT_FLOAT_EQ(storedVolume(engine(), kMusicVolumeKey), c.expected);
    }
}

} // namespace
