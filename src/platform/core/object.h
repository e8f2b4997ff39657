#pragma once

#include "platform/core/ref.h"
#include "platform/core/transform.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Component;
class Engine;

// A scene object: a name, a tag, a layer, an active flag, a transform and the
// components that give it behaviour. Objects are owned by the engine; create
// them with Engine::createObject and end them with Engine::destroy.
class Object : public Lifetime {
public:
    Object(Engine& engine, std::string name);
    ~Object() override;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    // The engine's number for this object, unique for the run (new objects count up).
    int instanceId() const { return instanceId_; }
    // Tool objects made by code: left out of hierarchy listings and never written out.
    bool hideAndDontSave() const { return hideAndDontSave_; }
    void setHideAndDontSave(bool on) { hideAndDontSave_ = on; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // The object's own flag, and whether it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Components, in the order they were added (defined in component.h).
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void attach(std::unique_ptr<Component> c);

    // Kept when the next scene loads.
    bool isPersistent() const { return persistent_; }

    bool isPendingDestroy() const { return pendingDestroy_; }

private:
    friend class Engine;
    friend class Transform;
    void refreshActiveInHierarchy(bool parentActive);

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool pendingDestroy_ = false;
    bool hideAndDontSave_ = false;
    int instanceId_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace eng
