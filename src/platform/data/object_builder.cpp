/*
 * Creates engine objects from parsed JSON, for whole scenes and for single prefabs. One object is
 * built at a time, recursing into children and nested prefabs, and its components are filled
 * through the fields their class registered. Deferred references are resolved only after the whole
 * tree, or the whole scene, has been built. Bad data travels as DataError: prefab loading and
 * instantiation log it and return nullptr, while scene building destroys parentless objects and
 * throws it on.
 */
#include "platform/data/object_builder.h"

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/component_registry.h"
#include "platform/data/json.h"

#include <map>
#include <set>

namespace eng {

namespace {

const std::set<std::string> kObjectKeys = {"name",     "tag",      "layer", "active",
                                           "position", "rotation", "scale", "components",
                                           "children", "prefab"};
const std::set<std::string> kComponentKeys = {"class", "enabled", "fields"};

template <class T>
T readAs(const Json& j, const char* key, LoadContext& ctx, T fallback) {
    // Only a missing key yields the fallback; a key that holds null goes to the value's reader
    // like any other value.
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    PathScope s(ctx, key);
    T v = fallback;
    readValue(*it, v, ctx);
    return v;
}

// Finds an object by a path of names among the roots of one load.
Object* findByPath(const std::vector<Object*>& roots, const std::string& path,
                   bool relativeToRoot) {
    if (path.empty()) return nullptr;
    if (relativeToRoot && path == ".") return roots.empty() ? nullptr : roots.front();
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // For the last part slash is npos, so the count is far past the end and substr stops at
        // the end of the text. "Car/Body/Door" gives three parts.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (Object* r : roots) {
        Transform* t = &r->transform();
        size_t i = 0;
        // In a scene the first name must be that of a root: "Car/Wheel" is the child Wheel of the
        // root Car. Within a prefab the root goes unnamed, so the same path means a child Car of
        // the root, and Wheel below it.
        if (!relativeToRoot) {
            if (r->name() != parts[0]) continue;
            i = 1;
        }
        for (; i < parts.size() && t; ++i)
            t = t->find(parts[i]);
        // t is null when a step found nothing; the search then goes on with the next root, so
        // roots that share a name are each tried in order.
        if (t) return &t->object();
    }
    return nullptr;
}

} // namespace

Json parseJsonText(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // parse_error derives from Json::exception, so it has to be caught first or its byte
        // position would be lost.
        throw DataError(file, "", "well-formed JSON",
                        "a syntax error at byte " + std::to_string(e.byte) + " (" + e.what() + ")");
    } catch (const Json::exception& e) {
        // A number too large for a double (1e999) is refused as out of range.
        throw DataError(file, "", "well-formed JSON",
                        std::string("a value out of range (") + e.what() + ")");
    }
}

Object* ObjectBuilder::build(const Json& j, Transform* parent) {
    if (!j.is_object()) ctx_.fail("an object description {\"name\": ...}", j);
    // Unknown keys are refused before anything is created, so a misspelt key is reported instead
    // of being ignored.
    for (auto& [key, value] : j.items()) {
        if (!kObjectKeys.count(key)) {
            PathScope s(ctx_, key);
            ctx_.fail("one of name, tag, layer, active, position, rotation, scale, components, "
                      "children, prefab",
                      "an unknown key \"" + key + "\"");
        }
    }
    Engine& engine = ctx_.engine();
    Object* o = nullptr;
    if (auto it = j.find("prefab"); it != j.end()) {
        PathScope s(ctx_, "prefab");
        if (!it->is_string()) ctx_.fail("a resource path", *it);
        const Prefab* prefab = loadPrefab(it->get<std::string>());
        if (!prefab) ctx_.fail("an existing prefab resource", *it);
        // A nested prefab gets its own context, so its errors name its own file and its references
        // resolve inside its own tree, before the outer description changes names or adds
        // children.
        LoadContext inner(engine, prefab->file);
        ObjectBuilder b(inner);
        o = b.build(*prefab->root, parent);
        inner.resolveReferences([&](const std::string& p) { return findByPath({o}, p, true); });
        // The caller's clean-up walks one list, so the nested builder's objects are added to it.
        for (Object* c : b.created())
            created_.push_back(c);
    } else {
        std::string name = readAs<std::string>(j, "name", ctx_, "Object");
        o = engine.createObject(name, parent);
        created_.push_back(o);
    }
    // From here on the keys apply to plain objects and prefab uses alike. Each fallback is the
    // object's current value, so a prefab use that gives only "position" keeps the prefab's tag,
    // layer and scale.
    if (j.contains("name")) o->setName(readAs<std::string>(j, "name", ctx_, o->name()));
    o->setTag(readAs<std::string>(j, "tag", ctx_, o->tag()));
    o->setLayer(readAs<int>(j, "layer", ctx_, o->layer()));
    o->transform().setLocalPosition(
        readAs<Vec3>(j, "position", ctx_, o->transform().localPosition()));
    // The fallback here is identity rather than the current rotation, so without this test a
    // prefab use that has no "rotation" would lose the prefab's own.
    if (j.contains("rotation"))
        o->transform().setLocalRotation(readAs<Quat>(j, "rotation", ctx_, Quat::identity()));
    o->transform().setLocalScale(readAs<Vec3>(j, "scale", ctx_, o->transform().localScale()));
    // Components and children listed beside "prefab" are added to those the prefab already
    // brought.
    if (auto it = j.find("components"); it != j.end()) {
        PathScope s(ctx_, "components");
        readComponents(*o, *it);
    }
    if (auto it = j.find("children"); it != j.end()) {
        PathScope s(ctx_, "children");
        if (!it->is_array()) ctx_.fail("an array of objects", *it);
        for (size_t i = 0; i < it->size(); ++i) {
            PathScope si(ctx_, i);
            build((*it)[i], &o->transform());
        }
    }
    // Deactivate last, so children take the flag through the hierarchy.
    o->setActive(readAs<bool>(j, "active", ctx_, o->activeSelf()));
    return o;
}

// Each component is created, filled, checked and only then attached. Until the attach it is owned
// by the local pointer, so an error in its data frees it and the object never receives it.
void ObjectBuilder::readComponents(Object& o, const Json& list) {
    if (!list.is_array()) ctx_.fail("an array of components", list);
    auto& registry = ComponentRegistry::instance();
    for (size_t i = 0; i < list.size(); ++i) {
        PathScope si(ctx_, i);
        const Json& cj = list[i];
        if (!cj.is_object() || !cj.contains("class") || !cj["class"].is_string())
            ctx_.fail("a component {\"class\": NAME, \"fields\": {...}}", cj);
        for (auto& [key, value] : cj.items())
            if (!kComponentKeys.count(key)) {
                PathScope s(ctx_, key);
                ctx_.fail("one of class, enabled, fields", "an unknown key \"" + key + "\"");
            }
        std::string cls = cj["class"].get<std::string>();
        const ClassInfo* info = registry.find(cls);
        if (!info) {
            PathScope s(ctx_, "class");
            ctx_.fail("a known component class", "\"" + cls + "\"");
        }
        std::unique_ptr<Component> c = info->create();
        if (auto f = cj.find("fields"); f != cj.end()) {
            PathScope sf(ctx_, "fields");
            if (!f->is_object()) ctx_.fail("an object of field values", *f);
            // Fields that are not listed keep the values the component was constructed with.
            for (auto& [key, value] : f->items()) {
                PathScope sk(ctx_, key);
                const FieldInfo* field = info->field(key);
                if (!field) ctx_.fail("a field of " + cls, "an unknown field \"" + key + "\"");
                field->read(*c, value, ctx_);
            }
        }
        // Rules run after all the fields have been read, so one rule may compare several of them.
        // They run even when "fields" is absent, so the constructed defaults must satisfy them
        // too.
        for (const FieldRule& rule : info->rules)
            if (!rule.holds(*c)) {
                PathScope sf(ctx_, "fields");
                PathScope sk(ctx_, rule.field);
                const FieldInfo* field = info->field(rule.field);
                // The error shows the value the component now holds, which may be a default that
                // the file never mentions; a rule on an undeclared field shows null.
                ctx_.fail(rule.expected, field ? field->write(*c) : Json(nullptr));
            }
        if (auto e = cj.find("enabled"); e != cj.end()) {
            PathScope s(ctx_, "enabled");
            bool en = true;
            readValue(*e, en, ctx_);
            // Set before attaching: a disabled component is created but not enabled.
            if (!en) c->setEnabledSilently(false);
        }
        o.attach(std::move(c));
    }
}

// "Cars/carJeep1Prefab" is read from "resources/Cars/carJeep1Prefab.json". The cache owns each
// prefab and drops none, so returned pointers stay valid while the program runs. Failures are not
// cached: asking again reads and logs again.
const Prefab* loadPrefab(const std::string& resourcePath) {
    static std::map<std::string, std::unique_ptr<Prefab>> cache;
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second.get();
    std::string rel = "resources/" + resourcePath + ".json";
    auto file = Assets::resolve(rel);
    if (!file) {
        Log::error("resource '" + resourcePath + "' not found (looked for " + rel + ")");
        return nullptr;
    }
    auto text = Assets::readText(rel);
    try {
        Json j = parseJsonText(*text, *file);
        // Only the outer shape is checked here; the contents of "root" are checked each time the
        // prefab is built.
        if (!j.is_object() || !j.contains("root"))
            throw DataError(*file, "", "a prefab {\"root\": {...}}", LoadContext::describe(j));
        auto p = std::make_unique<Prefab>();
        p->path = resourcePath;
        p->file = *file;
        p->root = std::make_shared<Json>(j["root"]);
        const Prefab* raw = p.get();
        cache[resourcePath] = std::move(p);
        return raw;
    } catch (const DataError& e) {
        Log::error(e.what());
        return nullptr;
    }
}

Object* instantiate(Engine& engine, const Prefab& prefab, Vec3 position, Quat rotation,
                    Transform* parent) {
    LoadContext ctx(engine, prefab.file);
    // Starts error paths at /root, where the object description sits in the prefab file.
    ctx.push("root");
    ObjectBuilder b(ctx);
    engine.beginDeferredCreation();
    Object* root = nullptr;
    try {
        root = b.build(*prefab.root, parent);
        ctx.resolveReferences([&](const std::string& p) { return findByPath({root}, p, true); });
        // Applied after the build, so the requested world position and rotation replace those
        // written for the prefab's root, while its scale stays.
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
    } catch (const DataError& e) {
        Log::error(e.what());
        for (auto it = b.created().rbegin(); it != b.created().rend(); ++it)
            if (!(*it)->isDestroyed() && !(*it)->transform().parent()) engine.destroyImmediate(*it);
        root = nullptr;
    }
    // Reached after success and after a DataError alike, so the deferral begun above is ended in
    // both cases.
    engine.endDeferredCreation();
    return root;
}

void buildSceneFromJson(Engine& engine, const Json& scene, const std::string& file) {
    LoadContext ctx(engine, file);
    if (!scene.is_object() || !scene.contains("objects"))
        throw DataError(file, "", "a scene {\"objects\": [...]}", LoadContext::describe(scene));
    // All checks on the outer shape come before the first build, so a file that fails them creates
    // no objects.
    for (auto& [key, value] : scene.items())
        if (key != "objects") {
            PathScope s(ctx, key);
            ctx.fail("only the key \"objects\"", "an unknown key \"" + key + "\"");
        }
    const Json& objects = scene["objects"];
    PathScope s(ctx, "objects");
    if (!objects.is_array()) ctx.fail("an array of objects", objects);
    ObjectBuilder b(ctx);
    std::vector<Object*> roots;
    try {
        for (size_t i = 0; i < objects.size(); ++i) {
            PathScope si(ctx, i);
            roots.push_back(b.build(objects[i], nullptr));
        }
        // Waits until every root is built, because an object may refer to one that comes later in
        // the file.
        ctx.resolveReferences([&](const std::string& p) { return findByPath(roots, p, false); });
    } catch (const DataError&) {
        // Goes through the created objects newest first and destroys those without a parent, then
        // rethrows so that the caller can report the error.
        for (auto it = b.created().rbegin(); it != b.created().rend(); ++it)
            if (!(*it)->isDestroyed() && !(*it)->transform().parent()) engine.destroyImmediate(*it);
        throw;
    }
}

} // namespace eng
