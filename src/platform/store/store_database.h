#pragma once

#include "platform/store/stored_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The SQLite file behind SqliteStore: opens and checks it, reads every row once, and writes
// changed rows inside one transaction. Runs in WAL mode with synchronous=NORMAL, so a commit
// survives the process being killed and a killed commit leaves the previous state.
class WalCheckpointer;

class StoreDatabase {
public:
    enum class OpenStatus {
        Ok,      // opened; rows holds every stored key
        Corrupt, // not an SQLite file, damaged, or someone else's schema: move it aside
        Failed,  // could not open for another reason (permissions, missing folder, locked)
    };

    struct Row {
        std::string key;
        StoredValue value;
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        std::unique_ptr<StoreDatabase> database; // set when status is Ok (but for readOnly)
        std::vector<Row> rows;                   // every stored key, when status is Ok
        std::vector<std::string> skippedRows;    // rows that could not be read: key (why)
        std::string error;                       // what went wrong, when status is not Ok
    };

    // Opens or creates the file at path (":memory:" for SQLite's in-memory database).
    static OpenResult open(const std::string& path);
    // Reads the rows of a store that cannot be written (a read-only file or folder);
    // the result holds no database, since nothing can be saved to it.
    static OpenResult readOnly(const std::string& path);

    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // One write transaction: begin, put each changed key, then commit; on any error the
    // caller rolls back. Each returns false with error set when SQLite refuses.
    bool begin(std::string& error);
    bool put(const std::string& key, const StoredValue& value, std::string& error);
    bool commit(std::string& error);
    void rollback();

    // True while the log is being copied into the file: the caller keeps its changes for a
    // later commit rather than write now.
    bool shouldWaitForCheckpoint() const;
    // Blocks until no checkpoint runs; before the last commit at close.
    void finishCheckpoint();

    // Transactions SQLite has committed on this connection (counted by its commit hook).
    std::uint64_t transactionCount() const { return transactions_; }

private:
    explicit StoreDatabase(sqlite3* db);

    bool prepareStatements(std::string& error);
    static int onLogWritten(void* self, sqlite3* db, const char* name, int pages);
    bool step(sqlite3_stmt* statement, std::string& error);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;    // BEGIN IMMEDIATE
    sqlite3_stmt* commit_ = nullptr;   // COMMIT
    sqlite3_stmt* rollback_ = nullptr; // ROLLBACK
    sqlite3_stmt* upsert_ = nullptr;   // insert or update one key
    std::uint64_t transactions_ = 0;
    std::unique_ptr<WalCheckpointer> checkpointer_; // null for ":memory:"
};

} // namespace eng
