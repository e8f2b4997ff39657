// The five operations and absent reads, the same on every store the game can run with.

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "store/temp_dir.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using store_test::TempDir;

// Values of one axis of the test matrix. SqliteFile and SqliteReopened open the store by the same
// code and differ only in the reopening step of the test body.
enum class StoreKind {
    Memory,         // MemoryStore
    SqliteInMemory, // SqliteStore on ":memory:"
    SqliteFile,     // SqliteStore on a file, read before any commit
    SqliteReopened, // SqliteStore on a file, committed, closed and opened again
};

// Supplies the first half of each generated test name, so every result must be letters and digits,
// which is what gtest accepts in a name.
std::string kindName(StoreKind kind) {
    switch (kind) {
    case StoreKind::Memory:
        return "Memory";
    case StoreKind::SqliteInMemory:
        return "SqliteInMemory";
    case StoreKind::SqliteFile:
        return "SqliteFile";
    case StoreKind::SqliteReopened:
        return "SqliteReopened";
    }
    // Reached only for a value that is no enumerator.
    return "?";
}

// One write to the store. asFloat picks which of the two values is written; the other is ignored.
struct Set {
    std::string key;
    bool asFloat;
    int intValue;
    float floatValue;
};

Set setInt(std::string key, int v) {
    return {std::move(key), false, v, 0.0f};
}
Set setFloat(std::string key, float v) {
    return {std::move(key), true, 0, v};
}

// The sets are applied in order, then key is read back through all four reads. One stored value
// has to satisfy both number fields: 2.75f must read as 2 through getInt and as 2.75f through
// getFloat.
struct Case {
    std::string name;
    std::vector<Set> sets;
    std::string key; // the key read back
    bool has;
    int asInt;
    float asFloat;
    bool isFloat;
};

// Serves as both stored and expected value, which is why results go through sameFloat: NaN
// compares unequal to itself under ==.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Names end up in test names and must be unique. INT_MAX, 2147483647, has no exact float, so its
// float read is the nearest one, 2147483648.0f; as a float that large is outside int, the opposite
// direction expects clamping to INT_MAX or INT_MIN. KeyWithNul stores the three bytes a, NUL, b
// and reads "a": a store that cut keys at the NUL would find it and fail.
const std::vector<Case> kCases = {
    {"Absent", {}, "a", false, 0, 0.0f, false},
    {"AbsentBesideOthers", {setInt("b", 9), setFloat("ab", 1.0f)}, "a", false, 0, 0.0f, false},
    {"Int", {setInt("a", 42)}, "a", true, 42, 42.0f, false},
    {"NegativeInt", {setInt("a", -7)}, "a", true, -7, -7.0f, false},
    {"IntZeroIsPresent", {setInt("a", 0)}, "a", true, 0, 0.0f, false},
    {"IntMax", {setInt("a", INT_MAX)}, "a", true, INT_MAX, 2147483648.0f, false},
    {"IntMin", {setInt("a", INT_MIN)}, "a", true, INT_MIN, -2147483648.0f, false},
    {"Float", {setFloat("a", 2.75f)}, "a", true, 2, 2.75f, true},
    {"NegativeFloatTruncatesTowardZero", {setFloat("a", -2.75f)}, "a", true, -2, -2.75f, true},
    {"FloatZero", {setFloat("a", 0.0f)}, "a", true, 0, 0.0f, true},
    {"NegativeZeroReadsAsZero", {setFloat("a", -0.0f)}, "a", true, 0, 0.0f, true},
    {"TinyFloat", {setFloat("a", 1e-30f)}, "a", true, 0, 1e-30f, true},
    {"HugeFloatSaturates", {setFloat("a", 1e10f)}, "a", true, INT_MAX, 1e10f, true},
    {"HugeNegativeFloatSaturates", {setFloat("a", -1e10f)}, "a", true, INT_MIN, -1e10f, true},
    {"Infinity",
     {setFloat("a", std::numeric_limits<float>::infinity())},
     "a",
     true,
     INT_MAX,
     std::numeric_limits<float>::infinity(),
     true},
    {"NaNReadsZeroAsInt", {setFloat("a", kNaN)}, "a", true, 0, kNaN, true},
    {"FloatReplacesInt", {setInt("a", 5), setFloat("a", 1.5f)}, "a", true, 1, 1.5f, true},
    {"IntReplacesFloat", {setFloat("a", 1.5f), setInt("a", 3)}, "a", true, 3, 3.0f, false},
    {"LastSetWins", {setInt("a", 1), setInt("a", 2), setInt("a", 3)}, "a", true, 3, 3.0f, false},
    {"KeysAreCaseSensitive", {setInt("A", 1)}, "a", false, 0, 0.0f, false},
    {"EmptyKey", {setInt("", 12)}, "", true, 12, 12.0f, false},
    {"SqlInKey",
     {setInt("x'); DROP TABLE kv; --", 11)},
     "x'); DROP TABLE kv; --",
     true,
     11,
     11.0f,
     false},
    {"Utf8Key", {setFloat("beste_zeit_ö_日本", 61.5f)}, "beste_zeit_ö_日本", true, 61, 61.5f, true},
    {"KeyWithNul", {setInt(std::string("a\0b", 3), 4)}, "a", false, 0, 0.0f, false},
};

// Equal, or both NaN; -0.0 and 0.0 differ, since the store keeps no negative zero.
bool sameFloat(float a, float b) {
    // NaN has many bit patterns, so two NaNs count as equal whatever their bits.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // Compared as bits because == would take -0.0f (0x80000000) and 0.0f (0) for the same value.
    return std::bit_cast<unsigned>(a) == std::bit_cast<unsigned>(b);
}

// gtest builds a new fixture for each pair of store kind and case, so no test sees another's
// folder, database or warnings.
class StoreOperations : public ::testing::TestWithParam<std::tuple<StoreKind, Case>> {
protected:
    std::unique_ptr<eng::KeyValueStore> makeStore(StoreKind kind) {
        // Captures the fixture, so a store made here must not outlive it; the test keeps its store
        // in a local variable.
        auto warn = [this](const std::string& message) { warnings.push_back(message); };
        switch (kind) {
        case StoreKind::Memory:
            return std::make_unique<eng::MemoryStore>();
        case StoreKind::SqliteInMemory:
            return std::make_unique<eng::SqliteStore>(":memory:", warn);
        case StoreKind::SqliteFile:
        case StoreKind::SqliteReopened:
            // The file name is fixed, so a second call within one test opens the same database
            // again. The reopening step depends on this.
            return std::make_unique<eng::SqliteStore>(dir.file("store.db"), warn);
        }
        return nullptr;
    }

    // Removed with the fixture, after the test body has ended and its store is gone, so no
    // database file is deleted while still open by the test.
    TempDir dir;
    std::vector<std::string> warnings;
};

TEST_P(StoreOperations, ReadsBackWhatWasSet) {
    const auto& [kind, c] = GetParam();
    auto store = makeStore(kind);
    for (const Set& s : c.sets) {
        if (s.asFloat)
            store->setFloat(s.key, s.floatValue);
        else
            store->setInt(s.key, s.intValue);
    }
    // The order matters: commit writes the values, reset destroys the old store, and only then is
    // the new one made. Without the reset, the assignment would open the second store while the
    // first was still alive.
    if (kind == StoreKind::SqliteReopened) {
        store->commit();
        store.reset();
        store = makeStore(kind);
    }
    EXPECT_EQ(store->hasKey(c.key), c.has);
    EXPECT_EQ(store->getInt(c.key), c.asInt);
    EXPECT_TRUE(sameFloat(store->getFloat(c.key), c.asFloat))
        << store->getFloat(c.key) << " vs " << c.asFloat;
    EXPECT_EQ(store->isFloat(c.key), c.isFloat);
    // Checks each key exactly as it was written, including ones the case does not read back, such
    // as the full three bytes of KeyWithNul.
    for (const Set& s : c.sets)
        EXPECT_TRUE(store->hasKey(s.key)) << s.key;
    // The streamed part is evaluated only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Pairs 4 kinds with 24 cases, giving 96 tests. kCases is read during static initialization, which
// works because it is defined earlier in this same source file.
INSTANTIATE_TEST_SUITE_P(
    AllStores, StoreOperations,
    ::testing::Combine(::testing::Values(StoreKind::Memory, StoreKind::SqliteInMemory,
                                         StoreKind::SqliteFile, StoreKind::SqliteReopened),
                       ::testing::ValuesIn(kCases)),
    [](const auto& info) {
        // Gives names such as SqliteFile_IntMax.
        return kindName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

} // namespace
