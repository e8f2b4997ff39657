#pragma once

#include "platform/core/engine.h"
#include "platform/data/load_context.h"
#include "platform/math/quat.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

// A prefab: an object tree read from a resource file, ready to be created.
struct Prefab {
    std::string path; // resource path, e.g. "Cars/carJeep1Prefab"
    std::string file; // file it was read from
    std::shared_ptr<const Json> root;
};

// Builds objects from their JSON description (the format of scene and prefab
// files); throws DataError on bad data.
class ObjectBuilder {
public:
    explicit ObjectBuilder(LoadContext& ctx) : ctx_(ctx) {}

    Object* build(const Json& j, Transform* parent);
    const std::vector<Object*>& created() const { return created_; }

private:
    void readComponents(Object& o, const Json& list);
    LoadContext& ctx_;
    std::vector<Object*> created_;
};

// Resources by path below assets/resources/ (".json" added); cached once read.
// Returns nullptr (after logging why) when the resource is missing or bad.
const Prefab* loadPrefab(const std::string& resourcePath);
// Creates the prefab's objects at a world position and rotation; the root keeps
// the prefab root's name. nullptr (after logging) on bad data.
Object* instantiate(Engine& engine, const Prefab& prefab, Vec3 position, Quat rotation,
                    Transform* parent = nullptr);

// Reads a scene file's objects into the engine; throws DataError.
void buildSceneFromJson(Engine& engine, const Json& scene, const std::string& file);
// Parses JSON text, turning syntax errors into DataError with the byte position.
Json parseJsonText(const std::string& text, const std::string& file);

} // namespace eng
