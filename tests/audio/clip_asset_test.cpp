// Clips as assets: loaded once by path, and named by that path in scene data,
// where a missing or broken file is a data error, not a crash.
#include "audio_fixture.h"
#include "platform/audio/audio_clip_value.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/component_registry.h"
#include "platform/data/fields.h"
#include "platform/data/json.h"
#include "wav_bytes.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace audio_test;
namespace fs = std::filesystem;

namespace {

// A component with the kinds of clip fields gameplay components have.
struct ClipProbe : eng::Component {
    // Null for a JSON null, and written back as null when the clip has no asset path.
    std::shared_ptr<eng::AudioClip> clip;
    std::vector<std::shared_ptr<eng::AudioClip>> sounds;
    // Ties the JSON field names to the members, so that the registry can read and write them.
    static void describe(eng::Fields<ClipProbe>& f) {
        f.field("clip", &ClipProbe::clip).field("sounds", &ClipProbe::sounds);
    }
};

// Gives each test a sound folder of its own ahead of the normal asset roots. Roots and the clip
// cache are shared by the whole process, so TearDown puts the roots back and empties the cache,
// keeping clips from one test out of the next.
class ClipAssets : public AudioFixture {
protected:
    ClipAssets() {
        // The registry outlives the fixture, which is built anew for every test, so the class is
        // registered only the first time.
        static bool registered = false;
        if (!registered) eng::ComponentRegistry::instance().add<ClipProbe>("ClipProbe");
        registered = true;
        engine().setBuildList({"bad"});
    }

    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("offroad_audio_" + std::to_string(getpid()));
        fs::create_directories(dir_ / "sounds");
        WavLayout good;
        good.data = pcm16(std::initializer_list<int16_t>{1, 2, 3, 4, 5, 6, 7, 8});
        write("sounds/beep.wav", makeWav(good));
        // A copy that differs only in its channel count, so the decoder has just that to object
        // to.
        WavLayout noChannels = good;
        noChannels.channels = 0;
        write("sounds/broken.wav", makeWav(noChannels));
        oldRoots_ = eng::Assets::roots();
        std::vector<std::string> roots{dir_.string()};
        roots.insert(roots.end(), oldRoots_.begin(), oldRoots_.end());
        eng::Assets::setRoots(roots);
        eng::AudioClip::clearCache();
    }

    void TearDown() override {
        eng::Assets::setRoots(oldRoots_);
        eng::AudioClip::clearCache();
        fs::remove_all(dir_);
    }

    void write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        // Binary mode keeps the WAV bytes as they are on platforms that translate line ends; the
        // folder must already exist.
        std::ofstream out(dir_ / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }

    fs::path dir_;
    std::vector<std::string> oldRoots_;
};

} // namespace

TEST_F(ClipAssets, AClipIsReadOnceAndSharedByPath) {
    auto a = eng::AudioClip::load("sounds/beep.wav");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->assetPath(), "sounds/beep.wav");
    EXPECT_EQ(a->frames(), 8);
    EXPECT_EQ(eng::AudioClip::load("sounds/beep.wav"), a);

    // Loading a bad clip directly yields null and an error in the log; BadClipValuesAreDataErrors
    // meets the same reasons as a failed scene load.
    eng::LogCapture log;
    EXPECT_EQ(eng::AudioClip::load("sounds/broken.wav"), nullptr);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "sounds/broken.wav"));
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "zero channels"));
    EXPECT_EQ(eng::AudioClip::load("sounds/nothing.wav"), nullptr);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "no such sound asset"));
}

TEST_F(ClipAssets, SceneFieldsNameClipsByAssetPath) {
    loadInline(R"({"objects": [
        {"name": "Jeep", "components": [
            {"class": "ClipProbe", "fields": {"clip": null,
                "sounds": ["sounds/beep.wav", "sounds/beep.wav"]}},
            {"class": "AudioSource", "fields": {"clip": "sounds/beep.wav", "loop": true,
                "spatialBlend": 1, "maxDistance": 80}}]}]})");
    eng::Object* jeep = find("Jeep");
    ASSERT_NE(jeep, nullptr);
    auto* probe = jeep->getComponent<ClipProbe>();
    ASSERT_EQ(probe->sounds.size(), 2u);
    // Both entries name one path and so share one clip.
    EXPECT_EQ(probe->sounds[0], probe->sounds[1]);
    EXPECT_EQ(probe->clip, nullptr);
    auto* src = jeep->getComponent<eng::AudioSource>();
    EXPECT_TRUE(src->isPlaying()) << "plays on awake";
    EXPECT_FLOAT_EQ(src->maxDistance, 80);

    auto& reg = eng::ComponentRegistry::instance();
    // Writing turns each clip back into the path it came from, the reverse of loading the scene.
    EXPECT_EQ(reg.find("ClipProbe")->field("sounds")->write(*probe).dump(),
              R"(["sounds/beep.wav","sounds/beep.wav"])");
    EXPECT_EQ(reg.find("ClipProbe")->field("clip")->write(*probe).dump(), "null");
    // silentClip labels its clip "silence", which is no asset path and so must not be written as
    // one.
    probe->clip = silentClip(1);
    EXPECT_EQ(reg.find("ClipProbe")->field("clip")->write(*probe).dump(), "null")
        << "a clip made in code has no path";
    // Calls stop by its registered name instead of through the C++ method.
    reg.find("AudioSource")->operation("stop")->call(*src, {});
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(ClipAssets, BadClipValuesAreDataErrors) {
    struct Case {
        const char* fields;
        const char* path;   // JSON path the error names
        const char* reason; // words it contains
    } cases[] = {
        {R"({"clip": "sounds/broken.wav"})", "/fields/clip", "zero channels"},
        {R"({"clip": "sounds/nothing.wav"})", "/fields/clip", "no such sound asset"},
        {R"({"clip": 5})", "/fields/clip", "a sound asset path"},
        {R"({"sounds": ["sounds/beep.wav", "sounds/nothing.wav"]})", "/fields/sounds/1",
         "a readable sound asset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        eng::LogCapture log;
        // Each case puts its fields into a one-object scene, so the error path starts with
        // /objects/0/components/0. Adding the scene again under the same name gives the next load
        // the new text.
        host().scenes().addInlineScene("bad", std::string(R"({"objects": [{"name": "A",
            "components": [{"class": "ClipProbe", "fields": )") +
                                                  c.fields + "}]}]}");
        engine().loadScene("bad");
        step(1);
        EXPECT_TRUE(engine().lastLoadFailed());
        // front() needs a line to exist, hence the assert; the load error must be the first one
        // logged.
        ASSERT_FALSE(log.lines().empty());
        const std::string& err = log.lines().front().text;
        EXPECT_NE(err.find(std::string("/objects/0/components/0") + c.path), std::string::npos)
            << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

TEST(GameSounds, TheGeneratedSoundsDecode) {
    const char* names[] = {"engine_loop.wav", "crash1.wav", "crash2.wav", "crash3.wav",
                           "ui_click.wav",    "music1.wav", "music2.wav", "music3.wav"};
    int found = 0;
    for (const char* n : names) {
        SCOPED_TRACE(n);
        std::string rel = std::string("sounds/") + n;
        // Sounds that are absent are passed over, and the test skips if none is found; one that is
        // there has to decode to a length above zero.
        if (!eng::Assets::resolve(rel)) continue;
        ++found;
        std::string why;
        auto clip = eng::AudioClip::load(rel, &why);
        ASSERT_NE(clip, nullptr) << why;
        EXPECT_GT(clip->length(), 0.0f);
    }
    if (found == 0) GTEST_SKIP() << "no generated sounds yet";
}
