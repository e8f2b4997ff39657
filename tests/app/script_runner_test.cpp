/*
 * Tests the script language and the command line that starts it. Script tests pass text through
 * parseScript into a ScriptRunner on the fixture's host, then judge the exit status and the
 * captured streams. Status 0 means that the script held, 1 that an expectation or operation failed
 * while running, and 2 that the text was malformed. The remaining tests call parseCommandLine and
 * readScriptText directly and judge refusals by their error text.
 */
#include "app/command_line.h"
#include "app/script_runner.h"
#include "support/scene_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace offroad;
using namespace offroad::testing;

namespace {

class Scripts : public SceneFixture {
protected:
    Scripts() {
        loadInline(R"({"objects": [
            {"name": "Logger", "components": [{"class": "MomentLogger", "fields": {"label": "a"}}]},
            {"name": "Panel", "active": false, "children": [{"name": "Caption"}]}
        ]})",
                   "sandbox");
    }
    // Empties both streams first, so each result shows one script's output alone. The scene is not
    // reloaded, so what one script changes, such as a moved Logger, is still there for the next
    // script of the same test.
    int run(const std::string& text) {
        out.str("");
        err.str("");
        ScriptRunner runner(host(), out, err);
        return runner.run(parseScript(text));
    }
    std::ostringstream out, err;
};

} // namespace

TEST_F(Scripts, ExitStatusTellsHeldExpectsFailedOnesAndBadScripts) {
    struct Case {
        const char* script;
        int status;
        const char* printed; // expected in the output (or the errors for status 2)
    };
    // Numbers compare by value, so 100.0 equals 100, while the quoted "60" is text and differs
    // from the number 60. Logger at (3, 4, 0) is 5 from the origin, between the bounds 4.99 and
    // 5.01. The overflowing 1e999 fails as an expectation with status 1, not as a malformed
    // script.
    const Case cases[] = {
        {"expect scene sandbox\nexpect active Panel false\nexpect active Panel/Caption false\n", 0,
         ""},
        {"# a comment\n\nexpect active Nothing missing  # trailing comment\n", 0, ""},
        {"set store cameraFar 100.0\nexpect store cameraFar 100\nset store track2 1\nexpect store "
         "track2 1.0\n",
         0, ""},
        {"expect store carIndex absent\n", 0, ""},
        {"set store track2 1\nexpect store track2 absent\n", 1, "FAILED line 2"},
        {"frames 2\nexpect scene garage\n", 1, "found: scene sandbox"},
        {"set Logger MomentLogger label \"60\"\nexpect field Logger MomentLogger label \"60\"\n", 0,
         ""},
        {"set Logger MomentLogger label \"60\"\nexpect field Logger MomentLogger label 60\n", 1,
         "FAILED line 2"},
        {"set Logger MomentLogger frameLines 7\nexpect field Logger MomentLogger frameLines 7.0\n",
         0, ""},
        {"teleport Logger 3 4 0\nexpect distance Logger 0 0 0 below 5.01\n"
         "expect distance Logger 0 0 0 above 4.99\nexpect distance Panel Logger above 4.99\n",
         0, ""},
        {"teleport Logger 3 4 0\nexpect distance Logger 0 0 0 above 6\n", 1,
         "found: distance Logger 0 0 0 = 5"},
        {"expect distance Logger Nothing below 1\n", 1, "= missing"},
        {"call Logger MomentLogger NoSuchOperation\n", 1, "has no operation"},
        {"expect field Logger MomentLogger frameLines 1e999\n", 1, "FAILED line 1"},
        {"jump 3\n", 2, "unknown command 'jump'"},
        {"frames\n", 2, "wrong number of words"},
        {"frames two\n", 2, "whole number"},
        {"key nosuchkey\n", 2, "unknown key"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run(c.script), c.status);
        std::string shown = (c.status == 2 ? err : out).str();
        EXPECT_NE(shown.find(c.printed), std::string::npos) << shown;
    }
}

TEST_F(Scripts, PrintFormsShowWhatTheyAreAskedFor) {
    // The label still has the "a" of the inline scene, and the distance from (1, 2, 3) to (1, 2,
    // 0) is 3.
    run("set store language 1\nset store cameraFar 2.5\nprint store language\nprint store "
        "cameraFar\n"
        "print store nothing\nprint scene\nprint active Panel\nprint field Logger MomentLogger "
        "label\n"
        "teleport Logger 1 2 3\nprint position Logger\nprint timescale\n"
        "print distance Logger 1 2 0\n");
    EXPECT_EQ(out.str(),
              "store language = 1\nstore cameraFar = 2.5\nstore nothing absent\nscene sandbox 13\n"
              "active Panel false\nfield Logger MomentLogger label = \"a\"\nposition Logger 1 2 3\n"
              "timescale 1\ndistance Logger 1 2 0 = 3\n");
}

TEST(CommandLine, BadOptionsAreOneLineErrors) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Limits are tried from both sides: quality 5 passes further down and 6 fails, frame time 0.1
    // passes and 0.11 fails, size 8192 passes and 16384 fails. 4294967295 is 2^32 - 1, which would
    // become -1 if narrowed to a 32-bit int, so it has to be refused before that.
    const Case cases[] = {
        {{"--headless", "--scene", "3", "--seed", "7", "--size", "960x640", "--frame-time", "0.02"},
         true},
        {{"--store", ":memory:", "--script", "-"}, true},
        {{"--bogus"}, false},
        {{"--scene"}, false},
        {{"--size", "960"}, false},
        {{"--size", "10x10"}, false},
        {{"--seed", "-4"}, false},
        {{"--frame-time", "0"}, false},
        {{"--quality", "0"}, true},
        {{"--quality", "6"}, false},
        {{"--quality", "good"}, false},
        {{"--scene", ""}, false},
        {{"--store", ""}, false},
        {{"--script", ""}, false},
        {{"--frame-time", " 0.02"}, false},
        {{"--frame-time", "0.02 "}, false},
        {{"--frame-time", "0.1"}, true},
        {{"--frame-time", "0.11"}, false}, // physics would be cut short
        {{"--size", "8192x8192"}, true},
        {{"--size", "16384x16384"}, false},
        {{"--size", "4294967295x720"}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CommandLine cl = parseCommandLine(c.args);
        EXPECT_EQ(cl.error.empty(), c.ok) << cl.error;
        EXPECT_EQ(cl.error.find('\n'), std::string::npos);
    }
    CommandLine cl = parseCommandLine({"--size", "960x640", "--seed", "7", "--quality", "5"});
    EXPECT_EQ(cl.host.quality, 5);
    EXPECT_EQ(parseCommandLine({}).host.quality, 3);
    EXPECT_EQ(cl.host.width, 960);
    EXPECT_EQ(cl.host.height, 640);
    EXPECT_EQ(cl.host.seed, 7u);
}

TEST_F(Scripts, WaitAndHoldRunTheFramesThatCoverTheirTime) {
    // At 1/60 s a frame, a float sum of frame times reaches 60 s one frame late.
    struct Case {
        const char* script;
        long frames;
    };
    // wait rounds up to whole frames: 60 s is 60 * 60 = 3600, and 0.01 s is shorter than a frame
    // of about 0.0167 s but still takes one. hold adds a frame for the release, giving 3601, and
    // with its minimum of one held frame hold 0 takes 2.
    const Case cases[] = {
        {"wait 60\n", 3600},       {"wait 0\n", 0},       {"wait 0.01\n", 1},
        {"hold space 60\n", 3601}, {"hold space 0\n", 2}, // held at least a frame, then released
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The engine runs on from case to case, so only the difference counts.
        long before = engine().time().frameCount;
        EXPECT_EQ(run(c.script), 0) << err.str();
        EXPECT_EQ(engine().time().frameCount - before, c.frames);
    }
}

TEST(ScriptFile, OnlyARegularFileIsReadAsAScript) {
    std::string text, error;
    EXPECT_FALSE(readScriptText(::testing::TempDir(), text, error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_FALSE(readScriptText(::testing::TempDir() + "/no-such-script.txt", text, error));
    EXPECT_EQ(error.find('\n'), std::string::npos);

    // The process id keeps test processes running side by side off each other's file.
    std::string path = ::testing::TempDir() + "/script-" + std::to_string(::getpid()) + ".txt";
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // readScriptText opens the file.
    std::ofstream(path) << "frames 1\n";
    EXPECT_TRUE(readScriptText(path, text, error)) << error;
    EXPECT_EQ(text, "frames 1\n");
    std::remove(path.c_str());
}
