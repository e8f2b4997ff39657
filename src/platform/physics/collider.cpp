/*
 * Tells the physics world when a collider appears, disappears or needs rebuilding, and packs each
 * shape's values into a ShapeKey that can be compared for changes. Enabling, disabling and
 * refresh() do nothing when there is no world.
 */
#include "platform/physics/collider.h"

#include "platform/physics/detail/codecs.h"
#include "platform/physics/detail/world_access.h"

namespace eng {

void Collider::onEnable() {
    if (auto* w = detail::worldOf(*this)) w->addCollider(*this);
}

void Collider::onDisable() {
    if (auto* w = detail::worldOf(*this)) w->removeCollider(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    auto* w = detail::worldOf(*this);
    // The world's record is used only while no changes are pending, as it could otherwise name a
    // body the collider has since left.
    if (state_ && w && !w->isDirty()) {
        if (state_->body) return state_->body->rb;
        return state_->entity.body ? state_->entity.body->rb : nullptr;
    }
    // Not in a world, or the world has changes to apply: look up the hierarchy.
    return detail::WorldImpl::findBodyFor(object(), false);
}

void Collider::refresh() {
    if (auto* w = detail::worldOf(*this)) w->refreshCollider(*this);
}

void BoxCollider::describe(Fields<BoxCollider>& f) {
    detail::describeCollider(f);
    f.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

detail::ShapeKey BoxCollider::shapeKey() const {
    return {center, size, 0, isTrigger, false, 0};
}

void SphereCollider::describe(Fields<SphereCollider>& f) {
    detail::describeCollider(f);
    f.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

detail::ShapeKey SphereCollider::shapeKey() const {
    // The unused dims stay zero, so only the radius can make them differ between two keys.
    return {center, {radius, 0, 0}, 0, isTrigger, false, 0};
}

void CapsuleCollider::describe(Fields<CapsuleCollider>& f) {
    detail::describeCollider(f);
    f.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

detail::ShapeKey CapsuleCollider::shapeKey() const {
    // The direction has to be in the key because turning the capsule from y to z changes no other
    // value in it.
    return {center, {radius, height, 0}, direction, isTrigger, false, 0};
}

} // namespace eng
