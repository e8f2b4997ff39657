#pragma once

#include "platform/data/load_context.h"
#include "platform/data/value_codec.h"

#include <memory>
#include <string>

namespace eng {

class Engine;

// A JSON data file of the game's assets (not a scene or prefab): an object whose
// values are read by key onto the caller's values, with errors that name the file
// and the JSON path.
class DataFile {
public:
    // Reads and parses the asset; throws DataError when it is missing or not a JSON
    // object.
    DataFile(Engine& engine, const std::string& assetPath);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    const std::string& file() const { return file_; }
    bool has(const std::string& key) const;
    // Throws DataError for a key that is not one of `names` (a misspelt one would
    // otherwise go unnoticed).
    void onlyKeys(EnumNames names) const;

    // Reads the value at `key` onto `out` (a record keeps what the value leaves
    // out); throws DataError when the key is missing or its value is wrong.
    template <class T>
    void read(const std::string& key, T& out) const {
        LoadContext ctx(engine_, file_);
        PathScope s(ctx, key);
        readValue(member(key, ctx), out, ctx);
    }

private:
    const Json& member(const std::string& key, LoadContext& ctx) const;

    Engine& engine_;
    std::string file_;
    std::unique_ptr<Json> json_;
};

} // namespace eng
