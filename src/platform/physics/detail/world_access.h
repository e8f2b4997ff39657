#pragma once

#include "platform/core/engine.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_world.h"

namespace eng::detail {

// The physics world a component's engine has, or nullptr without physics.
inline WorldImpl* worldOf(const Component& c) {
    PhysicsWorld* w = c.engine().service<PhysicsWorld>();
    return w ? &w->impl() : nullptr;
}

} // namespace eng::detail
