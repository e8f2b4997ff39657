/*
 * Loads one JSON asset in the constructor and serves its top-level values by key. A constructed
 * DataFile always holds a parsed object, since a missing file, a syntax error or another JSON type
 * throws DataError first.
 */
#include "platform/data/data_file.h"

#include "platform/data/assets.h"
#include "platform/data/json.h"

#include <algorithm>

namespace eng {

DataFile::DataFile(Engine& engine, const std::string& assetPath)
    : engine_(engine), file_(Assets::resolve(assetPath).value_or(assetPath)) {
    std::optional<std::string> text = Assets::readText(assetPath);
    if (!text) throw DataError(file_, "", "a data file", "none in the asset folders");
    json_ = std::make_unique<Json>();
    try {
        *json_ = Json::parse(*text);
    } catch (const Json::parse_error& e) {
        throw DataError(file_, "", "well-formed JSON", std::string("a syntax error: ") + e.what());
    }
    if (!json_->is_object()) throw DataError(file_, "", "an object", LoadContext::describe(*json_));
}

// Defined here because unique_ptr needs the complete Json type to delete it, and the header has
// only its name.
DataFile::~DataFile() = default;

bool DataFile::has(const std::string& key) const {
    return json_->contains(key);
}

void DataFile::onlyKeys(EnumNames names) const {
    for (const auto& [key, value] : json_->items())
        if (std::find(names.begin(), names.end(), key) == names.end()) {
            std::string list;
            for (const char* n : names)
                list += (list.empty() ? "" : ", ") + std::string(n);
            throw DataError(file_, "/" + key, "one of " + list, "\"" + key + "\"");
        }
}

// The caller has already pushed the key onto ctx, so the error path names it. fail never returns,
// so the iterator is valid below.
const Json& DataFile::member(const std::string& key, LoadContext& ctx) const {
    auto it = json_->find(key);
    if (it == json_->end()) ctx.fail("a value", "nothing");
    return *it;
}

} // namespace eng
