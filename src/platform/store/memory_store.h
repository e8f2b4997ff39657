#pragma once

#include "platform/core/key_value_store.h"
#include "platform/store/stored_value.h"

#include <string>
#include <unordered_map>

namespace eng {

// A store that lives only as long as the process: for tests and `--store :memory:`.
// commit() has nothing to write.
class MemoryStore final : public KeyValueStore {
public:
    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key) const override;
    float getFloat(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    bool isFloat(const std::string& key) const override;
    void commit() override {}

private:
    const StoredValue* find(const std::string& key) const;

    std::unordered_map<std::string, StoredValue> values_; // every key ever set
};

} // namespace eng
