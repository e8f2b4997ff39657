/*
 * Reads JSON objects whose keys must come from a fixed list: the described fields of a struct, or
 * the names of an enum. Both readers walk the keys present in the data, so an absent key touches
 * nothing and an unknown one fails with the accepted names listed. The value goes to a callback
 * that knows its type.
 */
#include "platform/data/record.h"

#include "platform/data/json.h"

#include <algorithm>

namespace eng {

namespace {

template <class Names, class NameOf>
std::string listOf(const Names& names, NameOf nameOf) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + std::string(nameOf(n));
    return out;
}

} // namespace

void readRecord(const Json& j, void* record, const std::vector<RecordField>& fields,
                LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("an object", j);
    for (const auto& [key, value] : j.items()) {
        // Opened before the lookup, so the scope also covers the failure for an unknown key.
        PathScope s(ctx, key);
        // Captured by name: clang 14 (the fuzz build) cannot capture a structured binding.
        auto it = std::find_if(fields.begin(), fields.end(),
                               [&k = key](const RecordField& f) { return f.name == k; });
        if (it == fields.end())
            ctx.fail("one of " + listOf(fields, [](const RecordField& f) { return f.name; }),
                     "\"" + key + "\"");
        it->read(record, value, ctx);
    }
}

void readKeyed(const Json& j, EnumNames names, LoadContext& ctx,
               const std::function<void(size_t index, const Json& value)>& each) {
    if (!j.is_object())
        ctx.fail("an object keyed by " + listOf(names, [](const char* n) { return n; }), j);
    for (const auto& [key, value] : j.items()) {
        PathScope s(ctx, key);
        auto it = std::find(names.begin(), names.end(), key);
        if (it == names.end())
            ctx.fail("one of " + listOf(names, [](const char* n) { return n; }), "\"" + key + "\"");
        // The position in `names` is the index: with names "grass", "mud", the key "mud" passes 1.
        each(static_cast<size_t>(it - names.begin()), value);
    }
}

} // namespace eng
