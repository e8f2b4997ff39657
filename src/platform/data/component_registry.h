#pragma once

#include "platform/data/fields.h"

#include <map>

namespace eng {

// Every component class that scene data can name, by its class name.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    // T has `static void describe(Fields<T>&)`.
    template <class T>
    void add(const std::string& className) {
        auto info = std::make_unique<ClassInfo>();
        info->name = className;
        const char* stored = storeName(className);
        info->create = [stored]() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            c->setClassName(stored);
            return c;
        };
        info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        Fields<T> f(*info);
        T::describe(f);
        classes_[className] = std::move(info);
    }

    const ClassInfo* find(const std::string& className) const;
    // The class of a live component (its most derived registered class).
    const ClassInfo* classOf(const Component& c) const;
    // A component of the named class on the object (the first one), or nullptr.
    Component* componentOf(const Object& o, const std::string& className) const;
    std::vector<std::string> classNames() const;

private:
    const char* storeName(const std::string& n);
    std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
    std::vector<std::unique_ptr<std::string>> names_;
};

} // namespace eng
