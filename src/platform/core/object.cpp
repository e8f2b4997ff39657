/*
 * Keeps an object's effective active state in step with its ancestors and passes new components to
 * the engine. A change of the own flag is combined with the parent's state, then carried down
 * through the children.
 */
#include "platform/core/object.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace eng {

namespace {
int nextInstanceId() {
    static int id = 0;
    return ++id;
}
} // namespace

Object::Object(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), instanceId_(nextInstanceId()) {}

Object::~Object() = default;

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    refreshActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
}

void Object::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // The engine hears only of real changes; a child switched off itself stays inactive when its
    // parent wakes.
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        engine_.objectActivated(*this, now);
    }
    for (Transform* c : transform_.children())
        c->object().refreshActiveInHierarchy(now);
}

void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    engine_.registerComponent(raw);
}

} // namespace eng
