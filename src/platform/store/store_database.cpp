#include "platform/store/store_database.h"

#include "platform/store/wal_checkpointer.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <set>

namespace eng {

namespace {

constexpr int kApplicationId = 0x4F464652; // "OFFR": marks a file as this game's store
constexpr int kSchemaVersion = 1;          // PRAGMA user_version of the layout below
constexpr int kBusyTimeoutMs = 20;         // wait for a lock held by another process, ms
constexpr int kCheckpointPages = 256;      // log size that asks for a checkpoint, pages (4 KiB)

// The whole layout is made in one transaction, so a file is either empty or complete.
std::string createSchemaSql() {
    return "BEGIN IMMEDIATE;"
           "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
           " ivalue INTEGER, fvalue REAL) STRICT, WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) +
           ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";COMMIT;";
}

constexpr const char* kUpsert =
    "INSERT INTO kv(key, kind, ivalue, fvalue) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT(key) DO UPDATE SET"
    " kind = excluded.kind, ivalue = excluded.ivalue, fvalue = excluded.fvalue";

bool isCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int countCommit(void* counter) {
    ++*static_cast<std::uint64_t*>(counter);
    return 0; // let the commit go ahead
}

// A prepared statement that finalizes itself; for the one-off queries at open.
class Query {
public:
    Query(sqlite3* db, const char* sql) : db_(db) {
        code_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    }
    ~Query() { sqlite3_finalize(statement_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Advances to the next row; false at the end or on an error (see code()).
    bool next() {
        if (code_ != SQLITE_OK && code_ != SQLITE_ROW) return false;
        code_ = sqlite3_step(statement_);
        if (code_ == SQLITE_DONE) code_ = SQLITE_OK;
        return code_ == SQLITE_ROW;
    }
    int code() const { return code_; }
    std::string error() const { return sqlite3_errmsg(db_); }
    sqlite3_stmt* row() const { return statement_; }

    std::string text(int column) const {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return chars ? std::string(chars, sqlite3_column_bytes(statement_, column)) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int code_ = SQLITE_OK;
};

// Reads one stored row; false, with what is wrong with it, when it is not a row this
// store writes.
bool readRow(const Query& query, StoreDatabase::Row& row, std::string& wrong) {
    sqlite3_stmt* s = query.row();
    auto refuse = [&](std::string why) {
        wrong = std::move(why);
        return false;
    };
    row.key = query.text(0);
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return refuse("a key that is not text");
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return refuse("no kind");
    const sqlite3_int64 kind = sqlite3_column_int64(s, 1);
    switch (kind) {
    case 0: {
        if (sqlite3_column_type(s, 2) != SQLITE_INTEGER) return refuse("no int value");
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return refuse("int value " + std::to_string(v) + " over 32 bits");
        row.value = StoredValue::ofInt(static_cast<int>(v));
        return true;
    }
    case 1: {
        const int type = sqlite3_column_type(s, 3);
        // SQLite keeps no NaN: a NaN float is written as NULL.
        if (type == SQLITE_NULL) {
            row.value = StoredValue::ofFloat(std::numeric_limits<float>::quiet_NaN());
            return true;
        }
        if (type != SQLITE_FLOAT) return refuse("no float value");
        row.value = StoredValue::ofFloat(static_cast<float>(sqlite3_column_double(s, 3)));
        return true;
    }
    default:
        return refuse("unknown kind " + std::to_string(kind));
    }
}

// True when a file exists at path, has content, and does not begin as an SQLite database.
// Such a file is refused before SQLite opens it, because SQLite would clear the -wal
// file beside it on close and the bytes moved aside would no longer be the ones found.
bool isForeignFile(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3"; // with its NUL: the 16-byte header
    std::ifstream in(path, std::ios::binary);
    if (!in) return false; // absent, or unreadable: SQLite reports that
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    const std::streamsize got = in.gcount();
    return got > 0 && (got < std::streamsize(sizeof header) ||
                       std::memcmp(header, kMagic, sizeof header) != 0);
}

// Why a file cannot be used: an SQLite code (corruption codes mean "move it aside") and words.
struct Refusal {
    int code;
    std::string what;
};
using Check = std::optional<Refusal>;

Refusal corrupt(std::string what) {
    return {SQLITE_CORRUPT, std::move(what)};
}

// Damage anywhere in the file shows here rather than in some later frame's commit.
Check checkIntegrity(sqlite3* db) {
    Query check(db, "PRAGMA quick_check");
    if (!check.next()) return Refusal{check.code(), "integrity check failed: " + check.error()};
    std::string verdict = check.text(0);
    for (char& c : verdict)
        if (c == '\n') c = ' ';
    if (verdict != "ok") return corrupt("integrity check failed: " + verdict);
    return {};
}

// Whose file is this: a new empty one (fresh), ours, or something else found at our path.
Check identify(sqlite3* db, bool& fresh) {
    Query id(db, "PRAGMA application_id");
    if (!id.next()) return Refusal{id.code(), "cannot read application id: " + id.error()};
    const int applicationId = sqlite3_column_int(id.row(), 0);
    Query version(db, "PRAGMA user_version");
    if (!version.next())
        return Refusal{version.code(), "cannot read schema version: " + version.error()};
    const int schemaVersion = sqlite3_column_int(version.row(), 0);
    std::set<std::string> tables;
    Query names(db, "SELECT name FROM sqlite_schema WHERE type = 'table'"
                    " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    while (names.next())
        tables.insert(names.text(0));
    if (names.code() != SQLITE_OK)
        return Refusal{names.code(), "cannot list tables: " + names.error()};

    fresh = applicationId == 0 && schemaVersion == 0 && tables.empty();
    if (fresh) return {};
    if (applicationId != kApplicationId)
        return corrupt("not a store of this game (application id " + std::to_string(applicationId) +
                       ")");
    if (schemaVersion != kSchemaVersion)
        return corrupt("unknown store layout version " + std::to_string(schemaVersion));
    if (tables != std::set<std::string>{"kv"}) return corrupt("unexpected tables in the store");
    return {};
}

// A row that cannot be read is left out (named in skipped); the others load.
Check loadRows(sqlite3* db, std::vector<StoreDatabase::Row>& rows,
               std::vector<std::string>& skipped) {
    Query query(db, "SELECT key, kind, ivalue, fvalue FROM kv");
    if (query.code() != SQLITE_OK) {
        // A missing column is a foreign layout, not a failure to read.
        const int code = (query.code() & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : query.code();
        return Refusal{code, "cannot read the table: " + query.error()};
    }
    while (query.next()) {
        StoreDatabase::Row row;
        std::string wrong;
        if (readRow(query, row, wrong))
            rows.push_back(std::move(row));
        else
            skipped.push_back("'" + row.key + "' (" + wrong + ")");
    }
    if (query.code() != SQLITE_OK)
        return Refusal{query.code(), "cannot read the table: " + query.error()};
    return {};
}

// Only called once the file is known to be ours or new: the first changes made to it.
Check prepareForWrites(sqlite3* db, bool onDisk, bool fresh) {
    if (onDisk) {
        Query wal(db, "PRAGMA journal_mode = WAL");
        if (!wal.next()) return Refusal{wal.code(), "cannot enter WAL mode: " + wal.error()};
        if (wal.text(0) != "wal") return Refusal{SQLITE_ERROR, "WAL mode refused: " + wal.text(0)};
    }
    if (sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Refusal{sqlite3_extended_errcode(db),
                       std::string("cannot set synchronous: ") + sqlite3_errmsg(db)};
    if (fresh &&
        sqlite3_exec(db, createSchemaSql().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Refusal refusal{sqlite3_extended_errcode(db),
                        std::string("cannot create the table: ") + sqlite3_errmsg(db)};
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return refusal;
    }
    return {};
}

} // namespace

StoreDatabase::OpenResult StoreDatabase::open(const std::string& path) {
    OpenResult result;
    const bool onDisk = path != ":memory:" && !path.empty();
    auto refuse = [&](const Refusal& refusal) {
        result.status = isCorruption(refusal.code) ? OpenStatus::Corrupt : OpenStatus::Failed;
        result.error = refusal.what;
        result.rows.clear();
        result.skippedRows.clear();
        return std::move(result);
    };
    if (onDisk && isForeignFile(path)) return refuse(corrupt("not an SQLite database"));

    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<StoreDatabase> database(new StoreDatabase(raw));
    if (opened != SQLITE_OK)
        return refuse({opened, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)});
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_commit_hook(raw, countCommit, &database->transactions_);
    // SQLite opens a write-protected file for reading only; every commit would fail.
    if (sqlite3_db_readonly(raw, "main") == 1)
        return refuse({SQLITE_READONLY, "the file is read-only"});

    bool fresh = false;
    if (Check refused = checkIntegrity(raw)) return refuse(*refused);
    if (Check refused = identify(raw, fresh)) return refuse(*refused);
    if (!fresh)
        if (Check refused = loadRows(raw, result.rows, result.skippedRows)) return refuse(*refused);
    if (Check refused = prepareForWrites(raw, onDisk, fresh)) return refuse(*refused);
    std::string error;
    if (!database->prepareStatements(error)) return refuse({SQLITE_ERROR, error});

    if (onDisk) {
        database->checkpointer_ = WalCheckpointer::start(path);
        // Replaces SQLite's own checkpoints, which would run inside commit().
        if (database->checkpointer_) sqlite3_wal_hook(raw, onLogWritten, database.get());
    }
    result.status = OpenStatus::Ok;
    result.database = std::move(database);
    return result;
}

StoreDatabase::OpenResult StoreDatabase::readOnly(const std::string& path) {
    OpenResult result;
    auto refuse = [&](const Refusal& refusal) {
        result.status = isCorruption(refusal.code) ? OpenStatus::Corrupt : OpenStatus::Failed;
        result.error = refusal.what;
        result.rows.clear();
        result.skippedRows.clear();
        return std::move(result);
    };
    if (isForeignFile(path)) return refuse(corrupt("not an SQLite database"));
    // A store in WAL mode needs its -shm file, which a read-only folder cannot hold; opened
    // as immutable it is read from the main file alone (a cleanly closed store has it all).
    const std::string uri = "file:" + path + "?immutable=1";
    const char* attempts[] = {path.c_str(), uri.c_str()};
    Refusal last{SQLITE_CANTOPEN, "cannot open"};
    for (const char* name : attempts) {
        sqlite3* raw = nullptr;
        int opened = sqlite3_open_v2(
            name, &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        std::unique_ptr<StoreDatabase> database(new StoreDatabase(raw)); // closes raw
        if (opened != SQLITE_OK) {
            last = {opened, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)};
            continue;
        }
        sqlite3_extended_result_codes(raw, 1);
        bool fresh = false;
        Check refused = checkIntegrity(raw);
        if (!refused) refused = identify(raw, fresh);
        if (!refused && !fresh) refused = loadRows(raw, result.rows, result.skippedRows);
        if (!refused) {
            result.status = OpenStatus::Ok;
            return result;
        }
        if (isCorruption(refused->code)) return refuse(*refused);
        last = *refused;
        result.rows.clear();
        result.skippedRows.clear();
    }
    return refuse(last);
}

StoreDatabase::StoreDatabase(sqlite3* db) : db_(db) {}

StoreDatabase::~StoreDatabase() {
    checkpointer_.reset(); // first, so that closing db_ below is the last connection
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_finalize(rollback_);
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

bool StoreDatabase::prepareStatements(std::string& error) {
    auto prepare = [&](const char* sql, sqlite3_stmt** statement) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
            SQLITE_OK)
            return true;
        error = std::string("cannot prepare statement: ") + sqlite3_errmsg(db_);
        return false;
    };
    // BEGIN IMMEDIATE takes the write lock up front, so a busy file fails before any row.
    return prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_) &&
           prepare("ROLLBACK", &rollback_) && prepare(kUpsert, &upsert_);
}

int StoreDatabase::onLogWritten(void* self, sqlite3*, const char*, int pages) {
    if (pages >= kCheckpointPages) static_cast<StoreDatabase*>(self)->checkpointer_->request();
    return SQLITE_OK;
}

// Writing while the log is copied would keep it from ever starting over, and would contend
// with the checkpointer's own small write.
bool StoreDatabase::shouldWaitForCheckpoint() const {
    return checkpointer_ && checkpointer_->busy();
}

void StoreDatabase::finishCheckpoint() {
    if (checkpointer_) checkpointer_->waitIdle();
}

bool StoreDatabase::step(sqlite3_stmt* statement, std::string& error) {
    const int code = sqlite3_step(statement);
    const bool ok = code == SQLITE_DONE || code == SQLITE_ROW;
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    return ok;
}

bool StoreDatabase::begin(std::string& error) {
    return step(begin_, error);
}

bool StoreDatabase::commit(std::string& error) {
    return step(commit_, error);
}

void StoreDatabase::rollback() {
    if (sqlite3_get_autocommit(db_)) return; // SQLite already rolled the transaction back
    std::string ignored;
    step(rollback_, ignored);
}

bool StoreDatabase::put(const std::string& key, const StoredValue& value, std::string& error) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.kind));
    if (value.isFloat()) {
        sqlite3_bind_null(upsert_, 3);
        if (std::isnan(value.floatValue))
            sqlite3_bind_null(upsert_, 4);
        else
            sqlite3_bind_double(upsert_, 4, value.floatValue);
    } else {
        sqlite3_bind_int(upsert_, 3, value.intValue);
        sqlite3_bind_null(upsert_, 4);
    }
    const bool ok = step(upsert_, error);
    sqlite3_clear_bindings(upsert_);
    return ok;
}

} // namespace eng
