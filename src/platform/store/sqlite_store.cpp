#include "platform/store/sqlite_store.h"

#include "platform/store/corrupt_file.h"
#include "platform/store/store_database.h"

#include <ctime>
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
            warn_("store: " + path_ + " is unusable (" + reason + ") and " + error +
                  "; progress will not be saved this session");
            return;
        }
        warn_("store: " + path_ + " is unusable (" + reason + "); moved it to " + movedAsideTo_ +
              " and started a new store");
        opened = StoreDatabase::open(path_);
    }
    if (opened.status != StoreDatabase::OpenStatus::Ok) {
        warn_("store: cannot open " + path_ + " (" + opened.error +
              "); progress will not be saved this session");
        return;
    }
    for (const std::string& row : opened.skippedRows)
        warn_("store: left out the unreadable row of key " + row + " in " + path_ +
              "; the rest of the progress is loaded");
    database_ = std::move(opened.database);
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
    if (database_) {
        std::string error;
        bool ok = database_->begin(error);
        for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it)
            ok = database_->put((*it)->first, (*it)->second.value, error);
        ok = ok && database_->commit(error);
        if (!ok) {
            database_->rollback();
            if (!failing_)
                warn_("store: cannot save to " + path_ + " (" + error +
                      "); will keep trying every frame");
            failing_ = true;
            return;
        }
        failing_ = false;
    }
    for (Map::value_type* entry : dirty_)
        entry->second.dirty = false;
    dirty_.clear();
}

void SqliteStore::flush() {
    if (database_) database_->finishCheckpoint();
    commit();
}

std::uint64_t SqliteStore::transactionCount() const {
    return database_ ? database_->transactionCount() : 0;
}

} // namespace eng
