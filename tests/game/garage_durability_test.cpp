// Progress survives the game being killed while the garage writes the store
// every frame: an opened location, once committed, is never lost.
#include "app/game_host.h"
#include "platform/store/sqlite_store.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace offroad;

namespace {

// Runs the garage on the store file and, frame after frame, opens one more
// location and sends the garage back to its jeep screen, as returns from won
// races do. Writes the number of the last location whose key is on disk to `out`.
[[noreturn]] void playForever(const std::string& storePath, int out) {
    HostOptions o;
    o.headless = true;
    o.storePath = storePath;
    o.seedGiven = true;
    o.firstScene = "garage";
    GameHost host(o);
    host.start();
    auto& store = host.engine().store();
    int next = 2;
    while (store.getInt("track" + std::to_string(next)) == 1)
        ++next;
    for (int frame = 0;; ++frame) {
        if (next <= 10) store.setInt("track" + std::to_string(next), 1);
        store.setInt("scene", 1);
        host.frame(1.0f / 60.0f); // commits at the end of the frame
        auto* sqlite = dynamic_cast<eng::SqliteStore*>(&store);
        if (next <= 10 && sqlite && !sqlite->hasPendingChanges()) {
            int written = next;
            if (::write(out, &written, sizeof written) != sizeof written) _exit(3);
            ++next;
        }
        if (next > 10) next = 11; // everything open: go on writing the screen key
    }
}

} // namespace

TEST(GarageDurability, KillingTheGameNeverLosesAnOpenedLocation) {
    auto dir = std::filesystem::temp_directory_path() /
               ("offroad-garage-kill-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "store.db").string();
    std::mt19937 rng(7);
    int confirmed = 1; // highest location known to be on disk
    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            playForever(path, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(150, 400)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        int n = 0;
        while (::read(fds[0], &n, sizeof n) == sizeof n)
            confirmed = std::max(confirmed, n);
        ::close(fds[0]);

        eng::SqliteStore store(path, [](const std::string& m) { ADD_FAILURE() << m; });
        for (int t = 2; t <= confirmed; ++t)
            EXPECT_EQ(store.getInt("track" + std::to_string(t)), 1)
                << "round " << round << ", location " << t;
        for (int t = 2; t <= 12; ++t) {
            std::string key = "track" + std::to_string(t);
            if (store.hasKey(key)) {
                EXPECT_EQ(store.getInt(key), 1) << key << " holds garbage";
            }
        }
        if (store.hasKey("scene")) {
            EXPECT_TRUE(store.getInt("scene") == 0 || store.getInt("scene") == 1);
        }
    }
    EXPECT_GT(confirmed, 2) << "the game must have got far enough to be tested";
    std::filesystem::remove_all(dir);
}
