// A writer process killed at random moments leaves a store that opens and holds, for every
// key, the value of one whole committed generation: the last one it confirmed, or the one it
// was committing when it died.

#include "platform/store/sqlite_store.h"
#include "store/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Enough keys that one commit spans many pages, so kills land inside commits.
constexpr int kIntKeys = 1000;
constexpr int kFloatKeys = 16;
constexpr int kKills = 250;
constexpr int kMaxLifeUs = 20000; // the writer lives 0..20 ms before the kill

// Written by the writer, read by the test after the kill.
struct Shared {
    std::atomic<int> confirmed{0}; // last generation whose commit() returned with nothing pending
    std::atomic<bool> warned{false};
};

std::string intKey(int i) {
    return "location" + std::to_string(i % 10) + "_race" + std::to_string(i) + "_best_time";
}
std::string floatKey(int i) {
    return "float" + std::to_string(i);
}
// Exact for every generation below 2^23.
float floatOf(int generation) {
    return generation * 0.5f;
}

[[noreturn]] void runWriter(const std::string& path, Shared* shared) {
    eng::SqliteStore store(path, [shared](const std::string&) { shared->warned = true; });
    int generation = store.getInt(intKey(0));
    for (;;) {
        ++generation;
        for (int i = 0; i < kIntKeys; ++i)
            store.setInt(intKey(i), generation);
        for (int i = 0; i < kFloatKeys; ++i)
            store.setFloat(floatKey(i), floatOf(generation));
        // commit() may hold a generation back while the log is being checkpointed.
        store.commit();
        while (store.hasPendingChanges())
            store.commit();
        shared->confirmed = generation;
    }
}

TEST(StoreDurability, KilledWriterLeavesOneWholeGeneration) {
    store_test::TempDir dir;
    const std::string path = dir.file("store.db");
    void* memory =
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shared* shared = new (memory) Shared;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> lifeUs(0, kMaxLifeUs);
    std::vector<std::string> warnings;
    int generation = 0; // what the store held after the last kill

    for (int kill = 0; kill < kKills; ++kill) {
        shared->confirmed = generation;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) runWriter(path, shared);
        usleep(static_cast<useconds_t>(lifeUs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself, status " << status << ", kill " << kill;
        ASSERT_FALSE(shared->warned) << "writer saw a store problem, kill " << kill;

        eng::SqliteStore store(path, [&](const std::string& m) { warnings.push_back(m); });
        ASSERT_TRUE(warnings.empty()) << warnings.front() << ", kill " << kill;
        ASSERT_TRUE(store.movedAsideTo().empty());
        const int confirmed = shared->confirmed;
        const int found = store.getInt(intKey(0));
        ASSERT_TRUE(found == confirmed || found == confirmed + 1)
            << "found generation " << found << ", confirmed " << confirmed << ", kill " << kill;
        const bool present = found > 0;
        for (int i = 0; i < kIntKeys; ++i) {
            ASSERT_EQ(store.hasKey(intKey(i)), present) << intKey(i) << ", kill " << kill;
            ASSERT_EQ(store.getInt(intKey(i)), found) << intKey(i) << ", kill " << kill;
            ASSERT_FALSE(store.isFloat(intKey(i)));
        }
        for (int i = 0; i < kFloatKeys; ++i) {
            ASSERT_EQ(store.hasKey(floatKey(i)), present) << floatKey(i) << ", kill " << kill;
            ASSERT_EQ(store.getFloat(floatKey(i)), floatOf(found))
                << floatKey(i) << ", kill " << kill;
            ASSERT_EQ(store.isFloat(floatKey(i)), present);
        }
        generation = found;
    }
    EXPECT_GT(generation, 0) << "the writer never committed";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << entry.path();
    munmap(memory, sizeof(Shared));
}

} // namespace
