#pragma once

#include "platform/data/data_error.h"
#include "platform/data/json_fwd.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Engine;
class Object;

// What reading values needs: the file and JSON path for errors, the engine for
// assets, and the objects of the same scene or prefab for references.
class LoadContext {
public:
    LoadContext(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    Engine& engine() const { return engine_; }
    const std::string& file() const { return file_; }

    // JSON path of the value being read, e.g. /objects/2/components/0/fields/timeToWin.
    std::string path() const;
    void push(const std::string& key) { path_.push_back(key); }
    void push(size_t index) { path_.push_back(std::to_string(index)); }
    void pop() { path_.pop_back(); }

    [[noreturn]] void fail(const std::string& expected, const Json& found) const;
    [[noreturn]] void fail(const std::string& expected, const std::string& found) const;
    [[noreturn]] void fail(const std::string& expected, const char* found) const {
        fail(expected, std::string(found));
    }

    // A reference by path, resolved once every object of the load exists.
    using Resolver = std::function<Object*(const std::string& path)>;
    void deferReference(const std::string& refPath, std::string expected,
                        std::function<bool(Object*)> assign);
    // Runs every deferred reference; a path that names no object (or an object
    // without the wanted component) is an error.
    void resolveReferences(const Resolver& resolve);

    // Describes a JSON value for error messages: its type and a short excerpt.
    static std::string describe(const Json& j);

private:
    struct Pending {
        std::string jsonPath;
        std::string refPath;
        std::string expected;
        std::function<bool(Object*)> assign;
    };
    Engine& engine_;
    std::string file_;
    std::vector<std::string> path_;
    std::vector<Pending> pending_;
};

// Pushes a path element for the life of a scope.
class PathScope {
public:
    template <class K>
    PathScope(LoadContext& ctx, const K& key) : ctx_(ctx) {
        ctx_.push(key);
    }
    ~PathScope() { ctx_.pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& ctx_;
};

} // namespace eng
