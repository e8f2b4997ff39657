#pragma once

#include "platform/core/key_value_store.h"

#include <map>
#include <string>
#include <variant>

namespace offroad::testing {

// A store whose whole contents a test can read and compare: which keys exist,
// whether each holds an int or a float, and how often it was committed.
class TableStore final : public eng::KeyValueStore {
public:
    using Value = std::variant<int, float>;
    std::map<std::string, Value> values;
    int commits = 0;

    bool hasKey(const std::string& key) const override { return values.count(key) != 0; }
    int getInt(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return 0;
        if (auto* i = std::get_if<int>(&it->second)) return *i;
        return static_cast<int>(std::get<float>(it->second));
    }
    float getFloat(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return 0;
        if (auto* f = std::get_if<float>(&it->second)) return *f;
        return static_cast<float>(std::get<int>(it->second));
    }
    void setInt(const std::string& key, int value) override { values[key] = value; }
    void setFloat(const std::string& key, float value) override { values[key] = value; }
    bool isFloat(const std::string& key) const override {
        auto it = values.find(key);
        return it != values.end() && std::holds_alternative<float>(it->second);
    }
    void commit() override { ++commits; }
};

} // namespace offroad::testing
