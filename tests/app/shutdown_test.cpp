/*
 * Runs the real game as a child process, ends it with a signal and checks how it exits and what
 * its store kept. The script saves a key, prints it and then waits, so the printed line shows that
 * the save command has run before the signal goes out. Each case has a fresh folder, declared
 * before the process so that the child is gone before its files are removed.
 */
#include "game_process.h"
#include "platform/store/sqlite_store.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

using offroad::testing::GameProcess;

namespace {

// A folder of its own for a store and a script, removed afterwards.
struct TempFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("offroad-shutdown-" + std::to_string(getpid()));
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// Sets a key, says so, then waits far longer than any test.
constexpr const char* kScript = "set store savedAtExit 7\n"
                                "frames 1\n"
                                "print store savedAtExit\n"
                                "wait 100000\n";

} // namespace

TEST(Shutdown, QuitSignalsEndTheGameCleanlyWithItsProgressSaved) {
    struct Case {
        int signal;
        long fileSizeLimit; // bytes; a limit below the store's size raises SIGXFSZ on write
    };
    const Case cases[] = {{SIGTERM, 0}, {SIGINT, 0}, {SIGTERM, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "signal " << c.signal << ", file size limit " << c.fileSizeLimit);
        TempFolder dir;
        std::ofstream(dir.file("script.txt")) << kScript;
        const std::string store = dir.file("store.db");
        GameProcess game(
            {"--headless", "--store", store, "--seed", "1", "--script", dir.file("script.txt")},
            c.fileSizeLimit);
        ASSERT_TRUE(game.waitForLine("store savedAtExit = 7"));
        game.signal(c.signal);
        const int status = game.wait();
        // A handled signal ends in a normal exit with 128 plus its number, 143 for SIGTERM; death
        // by the signal itself, or by SIGXFSZ under the 2048-byte limit, fails here.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        // Under the size limit the save may not fit, so only the exit status is checked.
        if (c.fileSizeLimit == 0) {
            eng::SqliteStore saved(store, [](const std::string&) {});
            EXPECT_EQ(saved.getInt("savedAtExit"), 7);
        }
    }
}
