// A store that cannot be written still shows the player's progress, and on a full disk
// what fits is saved.

#include "platform/store/sqlite_store.h"
#include "store/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using store_test::readBytes;
using store_test::TempDir;

void writeProgress(const std::string& path) {
    eng::SqliteStore store(path, [](const std::string&) {});
    for (int i = 0; i < 200; ++i)
        store.setInt("track" + std::to_string(i), i);
}

// What a store opened at path shows, as seen by a user who may not write it: as root
// (who may write anything) the store is opened in a child process that drops to nobody.
struct Seen {
    int track7 = -1;
    bool persistent = true;
    int warnings = -1;
    bool warningNamesPath = false;
    bool problemShown = false;
};

Seen openAsUnprivileged(const std::string& path) {
    auto open = [&] {
        Seen seen;
        std::vector<std::string> warnings;
        eng::SqliteStore store(path, [&](const std::string& m) { warnings.push_back(m); });
        seen.track7 = store.getInt("track7");
        seen.persistent = store.persistent();
        store.setInt("track7", 70); // kept in memory for the session
        store.commit();
        seen.track7 = store.getInt("track7") == 70 ? seen.track7 : -2;
        seen.warnings = static_cast<int>(warnings.size());
        seen.warningNamesPath = !warnings.empty() && warnings[0].find(path) != std::string::npos;
        seen.problemShown = !store.saveProblem().empty() && store.path() == path;
        return seen;
    };
    if (geteuid() != 0) return open();
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        Seen seen = open();
        _exit(write(fds[1], &seen, sizeof seen) == sizeof seen ? 0 : 1);
    }
    close(fds[1]);
    Seen seen;
    bool read_ok = read(fds[0], &seen, sizeof seen) == sizeof seen;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(read_ok && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return seen;
}

} // namespace

TEST(UnwritableStore, ShowsTheProgressItHoldsAndSaysItCannotSave) {
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
    };
    const Case cases[] = {
        {"read-only folder", 0555, 0644},
        {"read-only file", 0777, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("store.db");
        writeProgress(path);
        const std::string before = readBytes(path);
        chmod(path.c_str(), c.fileMode);
        chmod(dir.path().c_str(), c.folderMode);

        Seen seen = openAsUnprivileged(path);
        EXPECT_EQ(seen.track7, 7);
        EXPECT_FALSE(seen.persistent);
        EXPECT_EQ(seen.warnings, 1);
        EXPECT_TRUE(seen.warningNamesPath);
        EXPECT_TRUE(seen.problemShown);

        chmod(dir.path().c_str(), 0700);
        EXPECT_TRUE(readBytes(path) == before) << "an unwritable store was changed";
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt")) << "nothing is moved aside";
    }
}

// Files may grow by `room` bytes past their present size while this lives.
class DiskRoom {
public:
    DiskRoom(const std::string& file, rlim_t room) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = std::filesystem::file_size(file) + room;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskRoom() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(FullDisk, ChangesTooLargeForTheRoomLeftAreSavedInPartsThatFit) {
    TempDir dir;
    const std::string path = dir.file("store.db");
    std::vector<std::string> warnings;
    eng::SqliteStore store(path, [&](const std::string& m) { warnings.push_back(m); });
    store.setInt("before", 1);
    store.commit();
    const std::string wal = path + "-wal";
    constexpr int kKeys = 4000; // far more than one transaction can hold in the room left
    {
        DiskRoom room(wal, 96 * 1024);
        for (int i = 0; i < kKeys; ++i)
            store.setInt("key" + std::to_string(i) + std::string(40, 'x'), i);
        for (int frame = 0; frame < 40; ++frame)
            store.commit();
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_FALSE(store.saveProblem().empty());
        eng::SqliteStore reader(path, [](const std::string&) {});
        int saved = 0;
        for (int i = 0; i < kKeys; ++i)
            saved += reader.hasKey("key" + std::to_string(i) + std::string(40, 'x'));
        EXPECT_GT(saved, 0) << "nothing that fitted was saved";
    }
    store.flush(); // room again: the rest goes (once a running checkpoint is done)
    EXPECT_FALSE(store.hasPendingChanges()) << store.saveProblem();
    EXPECT_TRUE(store.saveProblem().empty());
    eng::SqliteStore reopened(path, [](const std::string&) {});
    EXPECT_EQ(reopened.getInt("key3999" + std::string(40, 'x')), 3999);
    EXPECT_EQ(warnings.size(), 1u);
}
