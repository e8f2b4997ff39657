/*
 * Turns a stack of path elements into error positions, and holds references back until the objects
 * they name exist. A failure copies the path into its DataError before unwinding lets the
 * PathScope objects pop it.
 */
#include "platform/data/load_context.h"

#include "platform/data/json.h"

namespace eng {

std::string LoadContext::path() const {
    std::string p;
    for (auto& s : path_)
        p += "/" + s;
    return p;
}

std::string LoadContext::describe(const Json& j) {
    std::string text = j.dump();
    // 37 bytes plus three dots keep the excerpt within 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return std::string(j.type_name()) + " " + text;
}

void LoadContext::fail(const std::string& expected, const Json& found) const {
    throw DataError(file_, path(), expected, describe(found));
}

void LoadContext::fail(const std::string& expected, const std::string& found) const {
    throw DataError(file_, path(), expected, found);
}

void LoadContext::deferReference(const std::string& refPath, std::string expected,
                                 std::function<bool(Object*)> assign) {
    // The path is saved as text now, because the stack has moved on by the time the reference is
    // resolved.
    pending_.push_back({path(), refPath, std::move(expected), std::move(assign)});
}

void LoadContext::resolveReferences(const Resolver& resolve) {
    // Emptying the member first means an assign that defers another reference cannot disturb this
    // loop; the new one waits for the next call.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        Object* o = resolve(p.refPath);
        if (!o)
            throw DataError(file_, p.jsonPath, "a reference to an object of this file",
                            "\"" + p.refPath + "\", which names no object");
        if (!p.assign(o))
            throw DataError(file_, p.jsonPath, p.expected, "\"" + p.refPath + "\", which has none");
    }
}

} // namespace eng
