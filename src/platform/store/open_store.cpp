/*
 * Chooses the store by exact path; ":memory:" is caught here, so SqliteStore never sees it and
 * warn goes unused.
 */
#include "platform/store/open_store.h"

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace eng {

std::unique_ptr<KeyValueStore> openStore(const std::string& path,
                                         std::function<void(const std::string&)> warn) {
    if (path == ":memory:") return std::make_unique<MemoryStore>();
    return std::make_unique<SqliteStore>(path, std::move(warn));
}

} // namespace eng
