#pragma once

#include "platform/core/object.h"

#include <cstdint>

namespace eng {

class Collider;
struct Collision;
class Camera;
class Routine;
struct Time;

// Base of every behaviour. A component overrides only the moments it uses; the
// engine notices the moments a component leaves alone and stops calling them.
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Engine& engine() const { return object_->engine(); }
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Sets the flag with no onEnable/onDisable; only before the component is attached.
    void setEnabledSilently(bool enabled) { enabled_ = enabled; }
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

    // Starts a resumable routine owned by this component.
    void startRoutine(Routine routine);

    // The moments, in the order the engine calls them within a frame.
    virtual void onCreate() { unused_ |= kCreate; }
    virtual void onEnable() { unused_ |= kEnable; }
    virtual void onStart() { unused_ |= kStart; }
    virtual void onPhysicsStep() { unused_ |= kPhysicsStep; }
    virtual void onTriggerBegin(Collider&) { unused_ |= kTriggerBegin; }
    virtual void onTriggerEnd(Collider&) { unused_ |= kTriggerEnd; }
    virtual void onCollisionBegin(const Collision&) { unused_ |= kCollisionBegin; }
    virtual void onFrame() { unused_ |= kFrame; }
    virtual void onLateFrame() { unused_ |= kLateFrame; }
    virtual void onCameraRendered(Camera&) { unused_ |= kCameraRendered; }
    virtual void onGui() { unused_ |= kGui; }
    // A scene loaded after this component was created (so only persistent
    // components hear of it), with the new scene's build index.
    virtual void onSceneLoaded(int /*buildIndex*/) { unused_ |= kSceneLoaded; }
    // The game's window gained or lost the player's focus, or the app went to the
    // background (false) and came back (true).
    virtual void onFocusChanged(bool /*hasFocus*/) { unused_ |= kFocusChanged; }
    virtual void onDisable() { unused_ |= kDisable; }
    virtual void onDestroy() { unused_ |= kDestroy; }

    enum Moment : uint32_t {
        kCreate = 1 << 0,
        kEnable = 1 << 1,
        kStart = 1 << 2,
        kPhysicsStep = 1 << 3,
        kTriggerBegin = 1 << 4,
        kTriggerEnd = 1 << 5,
        kCollisionBegin = 1 << 6,
        kFrame = 1 << 7,
        kLateFrame = 1 << 8,
        kCameraRendered = 1 << 9,
        kGui = 1 << 10,
        kSceneLoaded = 1 << 11,
        kDisable = 1 << 12,
        kDestroy = 1 << 13,
        kFocusChanged = 1 << 14,
    };
    bool uses(Moment m) const { return (unused_ & m) == 0; }
    bool created() const { return created_; }
    bool started() const { return started_; }

    // The class name that scene data uses for this component; set by the registry.
    const char* className() const { return className_; }
    void setClassName(const char* n) { className_ = n; }

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    uint32_t unused_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableSent_ = false; // onEnable delivered and onDisable not yet
    const char* className_ = "";
};

template <class T, class... Args>
T* Object::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
}

template <class T>
T* Object::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->object().getComponent<T>()) return c;
    return nullptr;
}

template <class T>
void Object::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    for (Transform* ch : transform_.children())
        ch->object().getComponentsInChildren(out, includeInactive);
}

} // namespace eng
