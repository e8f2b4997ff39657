#include "platform/store/wal_checkpointer.h"

#include <sqlite3.h>

#include <string_view>

namespace eng {

namespace {

// Runs a one-row query; false when it fails. A connection attaches to the log on its first
// read, so this also readies the connection for checkpoints.
bool queryOne(sqlite3* db, const char* sql, std::string& value) {
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
              sqlite3_step(statement) == SQLITE_ROW;
    if (ok) value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return ok;
}

} // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::string& path) {
    sqlite3* db = nullptr;
    std::string mode;
    std::string version;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        !queryOne(db, "PRAGMA journal_mode", mode) || mode != "wal" ||
        !queryOne(db, "PRAGMA user_version", version)) {
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<WalCheckpointer> checkpointer(new WalCheckpointer(db, std::stoi(version)));
    checkpointer->thread_ = std::thread([raw = checkpointer.get()] { raw->run(); });
    return checkpointer;
}

WalCheckpointer::WalCheckpointer(sqlite3* db, int schemaVersion)
    : db_(db), restartLog_("PRAGMA user_version = " + std::to_string(schemaVersion)) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    sqlite3_close(db_);
}

void WalCheckpointer::request() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

bool WalCheckpointer::busy() {
    std::lock_guard lock(mutex_);
    return requested_ || running_;
}

void WalCheckpointer::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !requested_ && !running_; });
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) break;
        requested_ = false;
        running_ = true;
        lock.unlock();
        checkpoint();
        lock.lock();
        running_ = false;
        if (!requested_) idle_.notify_all();
    }
    requested_ = false;
    idle_.notify_all();
}

void WalCheckpointer::checkpoint() {
    // A failed or partial checkpoint is harmless: the log keeps the data and the next
    // request tries again.
    int logFrames = 0;
    int copiedFrames = 0;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                  &copiedFrames) != SQLITE_OK ||
        logFrames <= 0 || copiedFrames != logFrames)
        return;
    // With the whole log in the file, the next write starts the log over and syncs its
    // header: one more fsync, made here rather than in a frame's commit.
    sqlite3_exec(db_, restartLog_.c_str(), nullptr, nullptr, nullptr);
}

} // namespace eng
