/*
 * Registers a joint with its physics world while enabled and reports on the constraint the world
 * made for it. Without a world, enabling and disabling do nothing; without a constraint, the
 * queries return zero.
 */
#include "platform/physics/ball_joint.h"

#include "platform/physics/detail/codecs.h"
#include "platform/physics/detail/world_access.h"

namespace eng {

void BallJoint::describe(Fields<BallJoint>& f) {
    f.field("connectedBody", &BallJoint::connectedBody)
        .field("anchor", &BallJoint::anchor)
        .field("connectedAnchor", &BallJoint::connectedAnchor)
        .field("angularLimit", &BallJoint::angularLimit)
        .field("enableCollision", &BallJoint::enableCollision)
        .field("closeSpeed", &BallJoint::closeSpeed);
}

void BallJoint::onEnable() {
    if (auto* w = detail::worldOf(*this)) w->addJoint(*this);
}

void BallJoint::onDisable() {
    if (auto* w = detail::worldOf(*this)) w->removeJoint(*this);
}

bool BallJoint::isJoined() const {
    return state_ && state_->constraint;
}

float BallJoint::anchorGap() const {
    if (!isJoined()) return 0;
    const detail::JointState& s = *state_;
    // Both anchors go from their body's frame to world space, so their difference is the gap still
    // open.
    btVector3 a = s.a->rigid->getWorldTransform() * s.constraint->getFrameOffsetA().getOrigin();
    btVector3 b = s.b->rigid->getWorldTransform() * s.anchorB;
    return (a - b).length();
}

Vec3 BallJoint::angles() const {
    if (!isJoined()) return {};
    btGeneric6DofSpring2Constraint& c = *state_->constraint;
    // Bullet's getAngle() returns values stored by calculateTransforms(), so they are brought up
    // to date first; they come in radians.
    c.calculateTransforms();
    return Vec3{c.getAngle(0), c.getAngle(1), c.getAngle(2)} * kRad2Deg;
}

} // namespace eng
