// SqliteStore's own promises: values survive a reopen, a frame's sets cost one transaction,
// unchanged sets cost nothing, and a failed commit loses nothing.

#include "platform/store/memory_store.h"
#include "platform/store/open_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_path.h"
#include "store/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using store_test::TempDir;

// Checks what an SqliteStore writes, when it writes and what it does when it cannot. Sets stay in
// memory until commit or the destructor, and the tests follow them through hasPendingChanges and
// transactionCount, then often open a second store on the same path to see what reached the disk.
// Failures are provoked from outside, by a competing write lock or a file size limit, and lifted
// again to watch the retry. All stores of a test report into one warnings list, so its size counts
// across reopenings. The closing tests cover the path helper and the choice between memory and
// file.
class SqliteStoreTest : public ::testing::Test {
protected:
    // The callback holds a pointer to the fixture, so a store must not outlive the test that made
    // it.
    eng::SqliteStore::Warn warn() {
        return [this](const std::string& message) { warnings.push_back(message); };
    }

    // Must stay above path, which is initialized from it.
    TempDir dir;
    std::string path = dir.file("store.db");
    std::vector<std::string> warnings;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopenAndTheDestructorCommits) {
    {
        eng::SqliteStore store(path, warn());
        for (int i = 0; i < 500; ++i)
            store.setInt("int" + std::to_string(i), i * 7 - 1000);
        // Multiples of 0.25 are exact in a float, so the values can be compared with EXPECT_EQ:
        // 499 * 0.25 is 124.75.
        for (int i = 0; i < 500; ++i)
            store.setFloat("float" + std::to_string(i), i * 0.25f);
        store.commit();
    }
    {
        eng::SqliteStore store(path, warn());
        store.setInt("int3", 99);       // changed
        store.setFloat("int4", 4.5f);   // changed kind
        store.setInt("fresh", 1);       // new key
        store.setFloat("float8", 2.0f); // same value, nothing to write
    }                                   // no commit: the destructor writes the changes
    eng::SqliteStore store(path, warn());
    EXPECT_EQ(store.getInt("int0"), -1000);
    EXPECT_EQ(store.getInt("int499"), 499 * 7 - 1000);
    EXPECT_EQ(store.getFloat("float499"), 124.75f);
    EXPECT_EQ(store.getInt("int3"), 99);
    EXPECT_TRUE(store.isFloat("int4"));
    EXPECT_EQ(store.getFloat("int4"), 4.5f);
    EXPECT_EQ(store.getInt("fresh"), 1);
    // One past the last key written.
    EXPECT_FALSE(store.hasKey("int500"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SqliteStoreTest, AFrameOfSetsIsOneTransaction) {
    eng::SqliteStore store(path, warn());
    // Later counts are compared with this value, so transactions spent on opening do not matter.
    const std::uint64_t before = store.transactionCount();
    for (int i = 0; i < 100; ++i) {
        // Odd keys are ints and even keys floats, so one transaction has to carry both kinds.
        if (i % 2)
            store.setInt("key" + std::to_string(i), i);
        else
            store.setFloat("key" + std::to_string(i), i + 0.5f);
    }
    EXPECT_EQ(store.transactionCount(), before) << "a set must not write";
    EXPECT_TRUE(store.hasPendingChanges());
    store.commit();
    EXPECT_EQ(store.transactionCount(), before + 1);
    EXPECT_FALSE(store.hasPendingChanges());
    store.commit(); // nothing changed since
    EXPECT_EQ(store.transactionCount(), before + 1);

    // The first store is still open here; the values are visible to another connection because
    // they are committed.
    eng::SqliteStore reopened(path, warn());
    EXPECT_EQ(reopened.getInt("key99"), 99);
    EXPECT_EQ(reopened.getFloat("key98"), 98.5f);
}

TEST_F(SqliteStoreTest, TheLogStaysSmallWhenEveryFrameChangesKeys) {
    constexpr int kKeys = 1000;
    constexpr int kFrames = 2000;
    auto key = [](int i) {
        return "location" + std::to_string(i % 10) + "_key" + std::to_string(i);
    };
    {
        eng::SqliteStore store(path, warn());
        std::uintmax_t largestLog = 0;
        for (int frame = 1; frame <= kFrames; ++frame) {
            // Each frame writes its own number to 100 keys, starting 37 further on and wrapping at
            // 1000. The number is new every time, so no set is skipped as unchanged.
            for (int i = 0; i < 100; ++i)
                store.setInt(key((frame * 37 + i) % kKeys), frame);
            store.commit();
            std::error_code ec;
            // With an error code, file_size returns the largest possible value instead of
            // throwing, so a missing log fails the limit below rather than passing as empty.
            largestLog = std::max(largestLog, std::filesystem::file_size(path + "-wal", ec));
        }
        // Unchecked, the log grows by every frame's pages: some 70 MB here.
        EXPECT_LT(largestLog, 4u << 20);
    }
    // Frame 2000 starts at 2000 * 37 % 1000 = 0, so keys 0 to 99 were written last and must hold
    // 2000.
    eng::SqliteStore reopened(path, warn());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(reopened.getInt(key((kFrames * 37 + i) % kKeys)), kFrames);
    EXPECT_TRUE(warnings.empty());
}

struct ChangeCase {
    std::string name;
    bool firstIsFloat;
    float first; // as int when !firstIsFloat
    bool secondIsFloat;
    float second;
    // Whether the second set must leave something pending and cost one transaction.
    bool changes;
};

class SetChanges : public SqliteStoreTest, public ::testing::WithParamInterface<ChangeCase> {};

void apply(eng::KeyValueStore& store, bool asFloat, float value) {
    if (asFloat)
        store.setFloat("k", value);
    else
        store.setInt("k", static_cast<int>(value));
}

TEST_P(SetChanges, OnlyAChangedValueIsWritten) {
    const ChangeCase& c = GetParam();
    eng::SqliteStore store(path, warn());
    // Commits the first value before counting, so that only the second set can add a transaction.
    apply(store, c.firstIsFloat, c.first);
    store.commit();
    const std::uint64_t before = store.transactionCount();
    apply(store, c.secondIsFloat, c.second);
    EXPECT_EQ(store.hasPendingChanges(), c.changes);
    store.commit();
    EXPECT_EQ(store.transactionCount(), before + (c.changes ? 1 : 0));
}

// NaN is not equal to itself, so a plain comparison would take every repeated NaN for a change.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The kind counts as part of the value: 3 and 3.0f differ. Zero and negative zero count as the
// same although their bits differ, so comparing bits would not pass either.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetChanges,
    ::testing::Values(ChangeCase{"SameInt", false, 5, false, 5, false},
                      ChangeCase{"OtherInt", false, 5, false, 6, true},
                      ChangeCase{"SameFloat", true, 0.1f, true, 0.1f, false},
                      ChangeCase{"OtherFloat", true, 0.1f, true, 0.2f, true},
                      ChangeCase{"SameNaN", true, kNaN, true, kNaN, false},
                      ChangeCase{"IntToEqualFloat", false, 3, true, 3.0f, true},
                      ChangeCase{"FloatToEqualInt", true, 3.0f, false, 3, true},
                      ChangeCase{"ZeroToNegativeZero", true, 0.0f, true, -0.0f, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(SqliteStoreTest, ANewKeySetToZeroIsWritten) {
    {
        eng::SqliteStore store(path, warn());
        // A missing key also reads as 0, so a store that compared only values would drop this set.
        store.setInt("zero", 0);
        EXPECT_TRUE(store.hasPendingChanges());
    }
    // Asks for the key rather than its value, since 0 would not prove that anything was written.
    EXPECT_TRUE(eng::SqliteStore(path, warn()).hasKey("zero"));
}

// Another process holding the write lock makes commits fail, as a full disk would.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        // BEGIN IMMEDIATE takes the write lock at once, not at the first write. The result is kept
        // because a constructor cannot use ASSERT; tests check locked() themselves.
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() { release(), sqlite3_close(db_); }
    bool locked() const { return locked_; }
    // Can be called again without effect, so a test may release early and the destructor still
    // runs it.
    void release() {
        if (locked_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        locked_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

TEST_F(SqliteStoreTest, AFailedCommitKeepsChangesAndRetries) {
    eng::SqliteStore store(path, warn());
    store.setInt("before", 1);
    store.commit();

    WriteLock lock(path);
    ASSERT_TRUE(lock.locked());
    store.setInt("a", 1);
    store.setFloat("b", 2.5f);
    store.commit();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
    EXPECT_TRUE(store.hasPendingChanges());
    // The newer value must replace the one waiting from the failed commit; the reopened store
    // later expects 2.
    store.setInt("a", 2); // changed again while failing
    store.setInt("c", 3);
    store.commit();
    EXPECT_EQ(warnings.size(), 1u) << "a failure streak is reported once";
    // Reads are answered with the uncommitted value while the disk refuses writes.
    EXPECT_EQ(store.getInt("a"), 2);

    lock.release();
    store.commit();
    EXPECT_FALSE(store.hasPendingChanges());

    eng::SqliteStore reopened(path, warn());
    EXPECT_EQ(reopened.getInt("before"), 1);
    EXPECT_EQ(reopened.getInt("a"), 2);
    EXPECT_EQ(reopened.getFloat("b"), 2.5f);
    EXPECT_EQ(reopened.getInt("c"), 3);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SqliteStoreTest, ANewFailureAfterRecoveryIsReportedAgain) {
    eng::SqliteStore store(path, warn());
    for (int round = 1; round <= 2; ++round) {
        WriteLock lock(path);
        ASSERT_TRUE(lock.locked());
        // The value differs in each round; setting the same one again would leave nothing to write
        // and so nothing to fail.
        store.setInt("a", round);
        store.commit();
        // Fails a second time within the streak and must add no warning. The successful commit
        // after the release ends the streak, so the count equals the round.
        store.commit();
        lock.release();
        store.commit();
        EXPECT_EQ(warnings.size(), static_cast<size_t>(round));
    }
}

// Files may not grow past their present size while this lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write instead of a signal
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays, which lets an unprivileged process
        // raise the soft one again. The limit holds for the whole process, not just for the
        // store's files.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { release(); }
    void release() {
        if (released_) return;
        // The limit goes back before the signal handler does; in the other order a write in
        // between could raise SIGXFSZ with its default action, which ends the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
        released_ = true;
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool released_ = false;
};

TEST_F(SqliteStoreTest, AWriteErrorInsideACommitKeepsChangesAndRetries) {
    eng::SqliteStore store(path, warn());
    store.setInt("before", 1);
    store.commit();

    // Set to the log's present size, so a commit that has to extend the log fails partway.
    FileSizeLimit full(std::filesystem::file_size(path + "-wal"));
    for (int i = 0; i < 1000; ++i)
        store.setInt("key" + std::to_string(i), i);
    store.commit();
    store.commit();
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(store.getInt("key999"), 999);

    full.release();
    store.commit();
    EXPECT_FALSE(store.hasPendingChanges());
    eng::SqliteStore reopened(path, warn());
    EXPECT_EQ(reopened.getInt("before"), 1);
    EXPECT_EQ(reopened.getInt("key0"), 0);
    EXPECT_EQ(reopened.getInt("key999"), 999);
    // key0 holds 0, which a missing key would give as well; only this line shows that it was
    // stored.
    EXPECT_TRUE(reopened.hasKey("key0"));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SqliteStoreTest, AnUnopenablePathLeavesAStoreInMemory) {
    eng::SqliteStore store(dir.file("no-such-folder/store.db"), warn());
    ASSERT_EQ(warnings.size(), 1u);
    // The store still works but says that nothing will be kept.
    EXPECT_FALSE(store.persistent());
    store.setInt("a", 4);
    store.commit();
    EXPECT_EQ(store.getInt("a"), 4);
    EXPECT_EQ(warnings.size(), 1u);
    // The missing folder must not be created as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

TEST(DefaultStorePath, JoinsThePreferenceFolder) {
    // A trailing slash is not doubled, a missing one is added, and an empty folder gives a bare
    // file name.
    EXPECT_EQ(eng::defaultStorePath("/home/u/.local/share/offroad-studio/offroad/"),
              "/home/u/.local/share/offroad-studio/offroad/store.db");
    EXPECT_EQ(eng::defaultStorePath("/data/offroad"), "/data/offroad/store.db");
    EXPECT_EQ(eng::defaultStorePath(""), "store.db");
}

TEST(OpenStore, MemoryPathTouchesNoDisk) {
    TempDir dir;
    // The temporary owner lives until the end of the full expression, so the raw pointer is valid
    // for the cast.
    EXPECT_NE(dynamic_cast<eng::MemoryStore*>(eng::openStore(":memory:").get()), nullptr);
    auto file = eng::openStore(dir.file("s.db"));
    EXPECT_NE(dynamic_cast<eng::SqliteStore*>(file.get()), nullptr);
    // The file exists as soon as the store is open, before any set.
    EXPECT_TRUE(std::filesystem::exists(dir.file("s.db")));
}

} // namespace
