/*
 * Looks up the component classes that scene data may name and prints their fields as JSON. The
 * classes sit in one process-wide map keyed by name, which the object builder uses to create
 * components. A lookup that finds nothing returns nullptr and leaves the error to the caller.
 */
#include "platform/data/component_registry.h"

#include "platform/data/json.h"

#include <cstring>

namespace eng {

Json FieldInfo::write(const Component& c) const {
    Json out;
    writeTo(c, out);
    return out;
}

std::string FieldInfo::text(const Component& c) const {
    return write(c).dump();
}

const FieldInfo* ClassInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::operation(const std::string& n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry r;
    return r;
}

const char* ComponentRegistry::storeName(const std::string& n) {
    // Each name gets its own heap string, so the pointer kept by a class's create function stays
    // valid when the vector grows.
    names_.push_back(std::make_unique<std::string>(n));
    return names_.back()->c_str();
}

const ClassInfo* ComponentRegistry::find(const std::string& className) const {
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : it->second.get();
}

const ClassInfo* ComponentRegistry::classOf(const Component& c) const {
    if (*c.className()) return find(c.className());
    for (auto& [n, info] : classes_)
        if (info->isInstance(c)) return info.get();
    return nullptr;
}

Component* ComponentRegistry::componentOf(const Object& o, const std::string& className) const {
    const ClassInfo* info = find(className);
    if (!info) return nullptr;
    // The first live component wins if its stored name matches or its type is, or derives from,
    // the named class, so asking for a base class also finds a derived one.
    for (auto& c : o.components())
        if (!c->isDestroyed() &&
            (std::strcmp(c->className(), className.c_str()) == 0 || info->isInstance(*c)))
            return c.get();
    return nullptr;
}

std::vector<std::string> ComponentRegistry::classNames() const {
    std::vector<std::string> out;
    for (auto& [n, i] : classes_)
        out.push_back(n);
    return out;
}

} // namespace eng
