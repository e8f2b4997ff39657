#pragma once

#include "platform/core/key_value_store.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

// The store the app runs with: ":memory:" gives a MemoryStore (nothing touches the disk),
// any other path an SqliteStore on that file. warn receives the store's problems.
std::unique_ptr<KeyValueStore> openStore(const std::string& path,
                                         std::function<void(const std::string&)> warn = {});

} // namespace eng
