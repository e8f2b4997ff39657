#include "platform/store/sqlite_store.h"

#include "platform/store/corrupt_file.h"
#include "platform/store/store_database.h"

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <iostream>

namespace eng {

SqliteStore::SqliteStore(std::string path, Warn warn)
    : path_(std::move(path)), warn_(std::move(warn)) {
    if (!warn_) warn_ = [](const std::string& message) { std::cerr << message << '\n'; };
    open();
}

SqliteStore::~SqliteStore() {
    flush();
}

void SqliteStore::open() {
    StoreDatabase::OpenResult opened = StoreDatabase::open(path_);
    if (opened.status == StoreDatabase::OpenStatus::Corrupt) {
        const std::string reason = opened.error;
        opened = {}; // closes the file before it is renamed
        std::string error;
        movedAsideTo_ = moveCorruptFile(path_, std::time(nullptr), error);
        if (movedAsideTo_.empty()) {
            saveProblem_ = reason;
            warn_("store: " + path_ + " is unusable (" + reason + ") and " + error +
                  "; progress will not be saved this session");
            return;
        }
        warn_("store: " + path_ + " is unusable (" + reason + "); moved it to " + movedAsideTo_ +
              " and started a new store");
        opened = StoreDatabase::open(path_);
    }
    if (opened.status == StoreDatabase::OpenStatus::Failed && std::filesystem::exists(path_)) {
        // An intact store that cannot be written still shows the player's progress.
        StoreDatabase::OpenResult readable = StoreDatabase::readOnly(path_);
        if (readable.status == StoreDatabase::OpenStatus::Ok) {
            saveProblem_ = opened.error;
            warn_("store: cannot write " + path_ + " (" + opened.error +
                  "); progress is read from it but will not be saved this session");
            keepRows(readable);
            return;
        }
    }
    if (opened.status != StoreDatabase::OpenStatus::Ok) {
        saveProblem_ = opened.error;
        warn_("store: cannot open " + path_ + " (" + opened.error +
              "); progress will not be saved this session");
        return;
    }
    database_ = std::move(opened.database);
    keepRows(opened);
}

void SqliteStore::keepRows(StoreDatabase::OpenResult& opened) {
    for (const std::string& row : opened.skippedRows)
        warn_("store: left out the unreadable row of key " + row + " in " + path_ +
              "; the rest of the progress is loaded");
    values_.reserve(opened.rows.size());
    for (StoreDatabase::Row& row : opened.rows)
        values_[std::move(row.key)].value = row.value;
}

const StoredValue* SqliteStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second.value;
}

bool SqliteStore::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

int SqliteStore::getInt(const std::string& key) const {
    const StoredValue* v = find(key);
    return v ? v->asInt() : 0;
}

float SqliteStore::getFloat(const std::string& key) const {
    const StoredValue* v = find(key);
    return v ? v->asFloat() : 0.0f;
}

bool SqliteStore::isFloat(const std::string& key) const {
    const StoredValue* v = find(key);
    return v && v->isFloat();
}

void SqliteStore::setInt(const std::string& key, int value) {
    set(key, StoredValue::ofInt(value));
}

void SqliteStore::setFloat(const std::string& key, float value) {
    set(key, StoredValue::ofFloat(value));
}

void SqliteStore::set(const std::string& key, const StoredValue& value) {
    auto [it, added] = values_.try_emplace(key);
    Entry& entry = it->second;
    if (!added && entry.value.sameAs(value)) return;
    entry.value = value;
    if (!entry.dirty) {
        entry.dirty = true;
        dirty_.push_back(&*it); // map nodes never move and keys are never erased
    }
}

void SqliteStore::commit() {
    if (dirty_.empty()) return;
    // While the log is copied into the file these changes wait for the next frame's commit.
    if (database_ && database_->shouldWaitForCheckpoint()) return;
    if (!database_) {
        // Nothing to write to: values live in memory for the session.
        for (Map::value_type* entry : dirty_)
            entry->second.dirty = false;
        dirty_.clear();
        return;
    }
    // Healthy, a frame's changes are one transaction. After a failure (a full disk) they go
    // in parts, halved after a part that did not fit and doubled after one that did, so
    // what fits is saved.
    while (!dirty_.empty()) {
        const size_t count = batch_ == 0 ? dirty_.size() : std::min(batch_, dirty_.size());
        std::string error;
        bool ok = database_->begin(error);
        for (size_t i = 0; ok && i < count; ++i)
            ok = database_->put(dirty_[i]->first, dirty_[i]->second.value, error);
        ok = ok && database_->commit(error);
        if (!ok) {
            database_->rollback();
            if (!failing_)
                warn_("store: cannot save to " + path_ + " (" + error +
                      "); will keep trying every frame");
            failing_ = true;
            commitError_ = error;
            batch_ = std::max<size_t>(1, count / 2);
            return;
        }
        for (size_t i = 0; i < count; ++i)
            dirty_[i]->second.dirty = false;
        dirty_.erase(dirty_.begin(), dirty_.begin() + static_cast<std::ptrdiff_t>(count));
        if (batch_ == 0) break;
        batch_ *= 2; // it fitted: try more at once
    }
    failing_ = false;
    commitError_.clear();
    batch_ = 0;
}

std::string SqliteStore::saveProblem() const {
    return saveProblem_.empty() ? commitError_ : saveProblem_;
}

void SqliteStore::flush() {
    // Before quitting: a write that meets the checkpointer's lock is tried again a few
    // times, since there is no next frame to leave it to.
    for (int attempt = 0; attempt < 5 && !dirty_.empty(); ++attempt) {
        if (database_) database_->finishCheckpoint();
        commit();
    }
}

std::uint64_t SqliteStore::transactionCount() const {
    return database_ ? database_->transactionCount() : 0;
}

} // namespace eng
