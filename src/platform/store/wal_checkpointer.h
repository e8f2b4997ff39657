#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace eng {

// Copies the store's write-ahead log back into the database file on a thread of its own, so
// the fsyncs a checkpoint costs never fall inside a frame's commit. Uses its own connection.
// The game's connection leaves its writes for later while busy() (see SqliteStore::commit).
class WalCheckpointer {
public:
    // Null when the second connection cannot be opened; SQLite then checkpoints in commit.
    static std::unique_ptr<WalCheckpointer> start(const std::string& path);
    ~WalCheckpointer(); // finishes a running checkpoint, then stops

    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a checkpoint soon; returns at once.
    void request();
    // True from a request until its checkpoint has finished.
    bool busy();
    // Blocks until no checkpoint is asked for or running.
    void waitIdle();

private:
    WalCheckpointer(sqlite3* db, int schemaVersion);
    void run();
    void checkpoint();

    sqlite3* db_;
    std::string restartLog_; // a write that changes nothing, to start the log over
    std::mutex mutex_;
    std::condition_variable wake_; // a request, or stopping
    std::condition_variable idle_; // a checkpoint finished
    bool requested_ = false;       // a checkpoint is wanted
    bool running_ = false;         // a checkpoint is under way
    bool stopping_ = false;        // the destructor is waiting for the thread
    std::thread thread_;
};

} // namespace eng
