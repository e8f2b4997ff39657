// A damaged or foreign file at the store's path is moved aside intact, reported, and replaced
// by a new working store.

#include "platform/store/corrupt_file.h"
#include "platform/store/sqlite_store.h"
#include "store/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using store_test::readBytes;
using store_test::TempDir;
using store_test::writeBytes;

// Puts a bad file where a store is expected, opens an SqliteStore on it and checks what becomes of
// the old bytes and of the new store. The helpers here produce the input: seeded noise that is the
// same on every run, SQL run behind the store's back, and a healthy store to spoil. Damage to the
// file as a whole moves it aside, while a single unreadable row costs only that row. The last
// tests cover an empty file and how the aside name is chosen. Each case works in a temporary
// folder of its own.
std::string noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    return bytes;
}

void execSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // The message belongs to SQLite and must be freed by it; null, when there was no error, is
    // accepted.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A store of ours with enough keys to span several pages.
void writeGoodStore(const std::string& path) {
    // There is no commit call: the store writes its changes when it is destroyed at the end of
    // this function.
    eng::SqliteStore store(path, [](const std::string&) {});
    for (int i = 0; i < 2000; ++i)
        store.setInt("progress_key_" + std::to_string(i), i);
}

struct DamageCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    std::function<void(const std::string& path)> make; // leaves a bad file at path
};

const std::vector<DamageCase> kDamage = {
    {"Noise", [](const std::string& p) { writeBytes(p, noise(5000, 1)); }},
    {"Text", [](const std::string& p) { writeBytes(p, "best_time=61.5\nmoney=300\n"); }},
    {"SqliteHeaderThenNoise",
     [](const std::string& p) {
         // The explicit length keeps the zero byte that ends the 16-byte SQLite header. With the
         // noise the file is 8192 bytes long.
         writeBytes(p, std::string("SQLite format 3\0", 16) + noise(8192 - 16, 2));
     }},
    {"DamagedPage",
     [](const std::string& p) {
         writeGoodStore(p);
         std::string bytes = readBytes(p);
         // Makes sure the file reaches past page 4, which starts at byte 3 * 4096 = 12288, so the
         // overwrite changes bytes inside it.
         ASSERT_GT(bytes.size(), 4u * 4096);
         bytes.replace(3 * 4096, 16, std::string(16, '\xff')); // header of page 4
         writeBytes(p, bytes);
     }},
    {"NoiseWithCompanions",
     [](const std::string& p) {
         // Each of the three files has its own seed, so a mix-up of main file and -wal would show
         // in the byte comparison.
         writeBytes(p, noise(3000, 3));
         writeBytes(p + "-wal", noise(4000, 4));
         writeBytes(p + "-shm", noise(32768, 5));
     }},
    {"OtherProgramsDatabase",
     [](const std::string& p) {
         execSql(p, "CREATE TABLE players(name TEXT); INSERT INTO players VALUES('x');");
     }},
    {"KvTableOfOtherColumns",
     [](const std::string& p) {
         execSql(p, "CREATE TABLE kv(k TEXT, v TEXT); INSERT INTO kv VALUES('a', 'b');");
     }},
    {"OurLayoutWithoutOurMark",
     [](const std::string& p) {
         // Valid SQLite with a kv table, and still expected to be moved aside: a fitting table
         // alone does not make the file ours.
         execSql(p, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                    " ivalue INTEGER, fvalue REAL);");
     }},
    {"ExtraTableInOurStore",
     [](const std::string& p) {
         // The keys here are still readable, yet the whole file must go; the test checks that
         // progress_key_1 is absent from the new store.
         writeGoodStore(p);
         execSql(p, "CREATE TABLE extra(x);");
     }},
};

class DamagedFile : public ::testing::TestWithParam<DamageCase> {
protected:
    // Declared before path, whose initializer calls it.
    TempDir dir;
    std::string path = dir.file("store.db");
    std::vector<std::string> warnings;
};

TEST_P(DamagedFile, IsMovedAsideIntactAndANewStoreStarts) {
    GetParam().make(path);
    // The bytes must be read before the store opens, since opening is what moves the file away.
    const std::string oldMain = readBytes(path);
    const bool hadWal = std::filesystem::exists(path + "-wal");
    const std::string oldWal = hadWal ? readBytes(path + "-wal") : "";

    std::string moved;
    {
        eng::SqliteStore store(path, [&](const std::string& m) { warnings.push_back(m); });
        moved = store.movedAsideTo();
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.hasKey("progress_key_1"));
        // The key "a" comes from the case whose kv table has other columns.
        EXPECT_FALSE(store.hasKey("a"));
        store.setInt("after", 5);
    }
    // Dots in the path are escaped so that they match only dots. The pattern must match the whole
    // name, so a numbered suffix such as "-1" would fail; in a fresh folder the plain name is
    // free.
    const std::regex expected(std::regex_replace(path, std::regex(R"([.])"), R"(\.)") +
                              R"(\.corrupt-\d{8}T\d{6})");
    EXPECT_TRUE(std::regex_match(moved, expected)) << moved;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(moved), std::string::npos) << warnings[0];
    // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
    EXPECT_TRUE(readBytes(moved) == oldMain) << "the moved file differs from the one found";
    if (hadWal) {
        EXPECT_TRUE(readBytes(moved + "-wal") == oldWal) << "the moved -wal differs";
        EXPECT_TRUE(std::filesystem::exists(moved + "-shm"));
    }

    eng::SqliteStore reopened(path, [&](const std::string& m) { warnings.push_back(m); });
    EXPECT_EQ(reopened.getInt("after"), 5);
    EXPECT_TRUE(reopened.movedAsideTo().empty());
    // Still the one warning from the first open: the replacement store opens without complaint.
    EXPECT_EQ(warnings.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return info.param.name; });

TEST(BadRow, IsLeftOutWithAWarningNamingItsKeyAndTheRestLoads) {
    struct Case {
        const char* key;
        const char* row; // the values of an INSERT INTO kv
        const char* why; // words of the warning
    };
    // The values are key, kind, int value and float value. Kind 0 is an int, so a row with only
    // 2.5 in the float column has no value to read; 1099511627776 is 2^40, too large for 32 bits.
    const Case cases[] = {
        {"weird", "'weird', 7, 1, NULL", "unknown kind 7"},
        {"big", "'big', 0, 1099511627776, NULL", "over 32 bits"},
        {"nothing", "'nothing', 0, NULL, NULL", "no int value"},
        {"asFloat", "'asFloat', 0, NULL, 2.5", "no int value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TempDir dir;
        const std::string path = dir.file("store.db");
        writeGoodStore(path);
        execSql(path, std::string("INSERT INTO kv VALUES(") + c.row + ");");
        std::vector<std::string> warnings;
        auto warn = [&](const std::string& m) { warnings.push_back(m); };
        {
            eng::SqliteStore store(path, warn);
            EXPECT_TRUE(store.movedAsideTo().empty());
            EXPECT_TRUE(store.persistent());
            // The last key written, so loading did not stop at the bad row.
            EXPECT_EQ(store.getInt("progress_key_1999"), 1999);
            EXPECT_FALSE(store.hasKey(c.key));
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(std::string("'") + c.key + "'"), std::string::npos)
                << warnings[0];
            EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
            store.setInt(c.key, 3); // a new value replaces the unreadable row
        }
        eng::SqliteStore reopened(path, warn);
        EXPECT_EQ(reopened.getInt(c.key), 3);
        // The count covers both opens: once replaced, the row is no longer reported.
        EXPECT_EQ(warnings.size(), 1u);
    }
}

TEST(DamagedFileName, EmptyFileIsANewStoreNotDamage) {
    TempDir dir;
    const std::string path = dir.file("store.db");
    writeBytes(path, "");
    std::vector<std::string> warnings;
    eng::SqliteStore store(path, [&](const std::string& m) { warnings.push_back(m); });
    EXPECT_TRUE(store.movedAsideTo().empty());
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(store.persistent());
}

struct NameCase {
    std::string name;
    // An empty suffix means that the plain name itself exists.
    std::vector<std::string> taken; // suffixes after "<path>.corrupt-20231114T221320"
    std::string expected;           // suffix chosen
};

class CorruptFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CorruptFileName, NeverReusesATakenName) {
    TempDir dir;
    const std::string path = dir.file("store.db");
    const std::string base = path + ".corrupt-20231114T221320";
    for (const std::string& suffix : GetParam().taken)
        writeBytes(base + suffix, "x");
    // The stamp in base is this Unix time in UTC, so the result must not depend on the machine's
    // time zone.
    EXPECT_EQ(eng::corruptFileName(path, 1700000000), base + GetParam().expected);
}

// A leftover "-wal" alone blocks the plain name, because a companion moved along with the main
// file would land on it. With "" and "-2" taken, the lowest free number, "-1", is chosen.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptFileName,
                         ::testing::Values(NameCase{"Free", {}, ""}, NameCase{"Taken", {""}, "-1"},
                                           NameCase{"TakenTwice", {"", "-1"}, "-2"},
                                           NameCase{"CompanionTaken", {"-wal"}, "-1"},
                                           NameCase{"GapIsReused", {"", "-2"}, "-1"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
