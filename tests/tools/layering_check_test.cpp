// tools/check_layering on small trees: a clean one passes, each planted violation fails
// and is named by file and line.
#include "store/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

// A status of -1 means the command could not be started or did not exit normally, which keeps it
// apart from any real exit code.
struct CheckRun {
    int status = -1;
    std::string output;
};

// Runs the tool through the shell with its error output merged into the normal output, so a report
// is caught whichever stream it is written to.
CheckRun checkLayering(const std::string& root) {
    std::string cmd = std::string(OFFROAD_SOURCE_DIR) + "/tools/check_layering " + root + " 2>&1";
    CheckRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 256> buf;
    // fgets hands over at most 255 characters at a time; a longer line arrives in pieces and is
    // joined again here.
    while (fgets(buf.data(), buf.size(), p))
        r.output += buf.data();
    // pclose waits for the tool and returns a wait status, not the exit code: an exit with 1
    // usually arrives as 256 and has to be unpacked.
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

void put(const std::string& root, const std::string& rel, const std::string& text) {
    std::filesystem::path path = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(path.parent_path());
    store_test::writeBytes(path.string(), text);
}

// Arrows the rules allow: libraries inside platform/, gameplay down to platform/ and
// to the gameplay folders below it, the host over everything.
void plantCleanTree(const std::string& root) {
    put(root, "src/platform/render/window.cpp",
        "#include \"platform/render/window.h\"\n#include <SDL.h>\n#include <GLES3/gl3.h>\n");
    put(root, "src/platform/render/window.h", "#pragma once\n#include <string>\n");
    put(root, "src/platform/data/json.h", "#include <nlohmann/json.hpp>\n");
    // The last line has a library include inside a comment, which the tool must not count;
    // CleanTreePasses would fail if it did.
    put(root, "src/game/race/race.cpp",
        "#include \"vehicles/car.h\"\n#include \"presentation/cam.h\"\n"
        "#include \"platform/render/window.h\"\n// #include <SDL.h> in a comment\n");
    put(root, "src/vehicles/car.h", "#pragma once\n#include \"presentation/cam.h\"\n");
    put(root, "src/presentation/cam.h", "#pragma once\n#include <vector>\n");
    put(root, "src/ads/ads.h", "#pragma once\n#include \"platform/render/window.h\"\n");
    // This file sits directly in src/, outside every folder, and may include both game/ and ads/.
    put(root, "src/game_registry.cpp", "#include \"game/race/race.h\"\n#include \"ads/ads.h\"\n");
    put(root, "src/app/host.cpp",
        "#include \"game_registry.h\"\n#include \"platform/data/json.h\"\n");
}

TEST(LayeringCheck, CleanTreePasses) {
    store_test::TempDir dir;
    plantCleanTree(dir.path());
    CheckRun r = checkLayering(dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    // A passing run must also be silent, so a stray warning fails the test too.
    EXPECT_EQ(r.output, "");
}

// Each case gets its own clean tree plus one planted file, so a failing run can only come from
// that file. Some cases put the offending include on the second line, to prove that lines are
// really counted, and one spreads spaces around the # sign, which the preprocessor accepts as
// well.
TEST(LayeringCheck, EachPlantedViolationFailsAndIsNamed) {
    struct Case {
        const char* file;
        const char* text;
        const char* reported; // what the report must contain
    } cases[] = {
        {"src/game/race/hud.cpp", "#include <vector>\n#include <SDL2/SDL.h>\n",
         "src/game/race/hud.cpp:2: library header <SDL2/SDL.h>"},
        {"src/vehicles/car_body.h", "#include <btBulletDynamicsCommon.h>\n",
         "src/vehicles/car_body.h:1: library header"},
        {"src/presentation/music.cpp", "#include <AL/al.h>\n", "<AL/al.h> outside src/platform/"},
        {"src/ads/ads.cpp", "  #  include <nlohmann/json.hpp>\n", "src/ads/ads.cpp:1"},
        {"src/game/flow/store.cpp", "#include <sqlite3.h>\n", "<sqlite3.h>"},
        {"src/app/host.cpp", "#include <SDL.h>\n", "src/app/host.cpp:1"},
        {"src/platform/core/engine.cpp", "#include \"game/race/race.h\"\n",
         "src/platform/core/engine.cpp:1: platform includes \"game/race/race.h\""},
        {"src/vehicles/spawner.cpp", "#include \"vehicles/car.h\"\n#include \"game/flow/s.h\"\n",
         "src/vehicles/spawner.cpp:2: vehicles includes \"game/flow/s.h\", a folder above it"},
        {"src/ads/banner.cpp", "#include \"presentation/cam.h\"\n", "ads includes"},
        {"src/game/registry_user.cpp", "#include \"game_registry.h\"\n", "a folder above it"},
        {"src/extras/thing.cpp", "#include <vector>\n", "folder extras/ has no place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        store_test::TempDir dir;
        plantCleanTree(dir.path());
        put(dir.path(), c.file, c.text);
        CheckRun r = checkLayering(dir.path());
        // Exactly 1, not merely nonzero: a shell that cannot find the tool exits with 127, and
        // that must not pass for a found violation.
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.reported), std::string::npos) << r.output;
    }
}

// Applies the rules to the real source tree, so a forbidden include anywhere the tool looks fails
// the test run.
TEST(LayeringCheck, ThisRepositoryPasses) {
    CheckRun r = checkLayering(OFFROAD_SOURCE_DIR);
    EXPECT_EQ(r.status, 0) << r.output;
}

} // namespace
