/*
 * Keeps values in a hash map, with each getter going through find, so reading an absent key never
 * inserts it.
 */
#include "platform/store/memory_store.h"

namespace eng {

const StoredValue* MemoryStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool MemoryStore::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

// An unset key reads as 0, the same as a stored 0; hasKey tells them apart.
int MemoryStore::getInt(const std::string& key) const {
    const StoredValue* v = find(key);
    return v ? v->asInt() : 0;
}

float MemoryStore::getFloat(const std::string& key) const {
    const StoredValue* v = find(key);
    return v ? v->asFloat() : 0.0f;
}

// Replaces the whole value, including its kind, whatever the key held before.
void MemoryStore::setInt(const std::string& key, int value) {
    values_[key] = StoredValue::ofInt(value);
}

void MemoryStore::setFloat(const std::string& key, float value) {
    values_[key] = StoredValue::ofFloat(value);
}

bool MemoryStore::isFloat(const std::string& key) const {
    const StoredValue* v = find(key);
    return v && v->isFloat();
}

} // namespace eng
