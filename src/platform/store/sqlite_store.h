#pragma once

#include "platform/core/key_value_store.h"
#include "platform/store/store_database.h"
#include "platform/store/stored_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// The store kept in an SQLite file. Every value is cached at open, so reads never touch the
// file; sets only mark keys changed, and commit() writes all of them in one transaction.
// A damaged or foreign file found at open is moved aside ("<path>.corrupt-<UTC time>") and
// a new store started; an intact file that cannot be written (read-only, or in a read-only
// folder) is read and the store then works in memory; a file that cannot be opened at all
// leaves an empty store in memory. Problems go to warn, which by default prints to stderr.
class SqliteStore final : public KeyValueStore {
public:
    using Warn = std::function<void(const std::string&)>;

    // path ":memory:" uses SQLite's in-memory database.
    explicit SqliteStore(std::string path, Warn warn = {});
    ~SqliteStore() override; // flushes
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key) const override;
    float getFloat(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    bool isFloat(const std::string& key) const override;

    // A failed commit keeps every change pending and tries again at the next one, in
    // smaller transactions (so that on a nearly full disk what fits is saved);
    // the failure is reported once until a commit succeeds. While the write-ahead log is being
    // copied into the file (on a thread of its own, every 1 MiB of log), commit leaves the
    // changes pending for the next frame.
    void commit() override;
    // commit() that never holds changes back: waits for a running checkpoint, and tries a
    // write that meets a lock a few times.
    void flush() override;

    // False when the file could not be opened for writing and values live only in memory
    // (read from the file when it could still be read).
    bool persistent() const { return database_ != nullptr; }
    std::string saveProblem() const override;
    const std::string& path() const override { return path_; }
    // True while some set has not yet reached the file.
    bool hasPendingChanges() const { return !dirty_.empty(); }
    // Where a damaged file found at open was moved; empty when none was.
    const std::string& movedAsideTo() const { return movedAsideTo_; }
    // Transactions committed to the file since open, counted by SQLite itself.
    std::uint64_t transactionCount() const;

private:
    struct Entry {
        StoredValue value;
        bool dirty = false; // changed since the last successful commit
    };
    using Map = std::unordered_map<std::string, Entry>;

    void open();
    void keepRows(StoreDatabase::OpenResult& opened);
    void set(const std::string& key, const StoredValue& value);
    const StoredValue* find(const std::string& key) const;

    std::string path_;
    Warn warn_;
    std::unique_ptr<StoreDatabase> database_; // null when running in memory only
    Map values_;                              // every key, as the game last set it
    std::vector<Map::value_type*> dirty_;     // entries to write at the next commit
    bool failing_ = false;                    // the last commit failed and was reported
    std::string saveProblem_;                 // why nothing can be saved this session
    std::string commitError_;                 // why the last commit failed; empty after one works
    size_t batch_ = 0; // keys a transaction writes while commits fail (0: all of them)
    std::string movedAsideTo_;
};

} // namespace eng
