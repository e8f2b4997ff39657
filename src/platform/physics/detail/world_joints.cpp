// Ball joints: Bullet six-degree-of-freedom constraints with the linear axes locked and
// the angular ones limited, rebuilt from the current poses whenever bodies change.
#include "platform/core/log.h"
#include "platform/physics/ball_joint.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {

namespace {

// Pitch is the middle angle of the rotation order, which Bullet keeps within ±90°.
constexpr float kMaxPitch = 85.0f, kMaxOther = 170.0f; // degrees

float limitOf(float degrees, float most) {
    return std::isfinite(degrees) ? std::clamp(std::fabs(degrees), 0.0f, most) * kDeg2Rad : 0.0f;
}

} // namespace

void WorldImpl::addJoint(BallJoint& j) {
    if (j.state_) return;
    auto s = std::make_unique<JointState>();
    s->joint = &j;
    j.state_ = s.get();
    joints_.push_back(std::move(s));
    structureDirty_ = true;
}

void WorldImpl::removeJoint(BallJoint& j) {
    if (!j.state_) return;
    j.state_->joint = nullptr;
    j.state_ = nullptr;
    structureDirty_ = true;
}

// A joint whose settings or connected object changed is built again.
void WorldImpl::detectJointChanges() {
    for (auto& jp : joints_) {
        JointState& s = *jp;
        if (!s.joint) continue;
        const BallJoint& j = *s.joint;
        if (j.connectedBody.get() != s.connected || j.anchor != s.anchor ||
            j.connectedAnchor != s.connectedAnchor || j.angularLimit != s.limit ||
            j.enableCollision != s.collide) {
            s.needsBuild = true;
            structureDirty_ = true;
        }
    }
}

// Before bodies are rebuilt or freed: every constraint out of the world and gone.
void WorldImpl::dropConstraints() {
    for (auto& jp : joints_) {
        JointState& s = *jp;
        if (s.constraint) world_.removeConstraint(s.constraint.get());
        s.constraint.reset();
        s.a = s.b = nullptr;
        s.needsBuild = true;
    }
    std::erase_if(joints_, [](const std::unique_ptr<JointState>& s) { return !s->joint; });
}

void WorldImpl::buildJoints() {
    for (auto& jp : joints_)
        if (jp->joint && jp->needsBuild) buildJoint(*jp);
}

void WorldImpl::buildJoint(JointState& s) {
    const BallJoint& j = *s.joint;
    s.needsBuild = false;
    s.connected = j.connectedBody.get();
    s.anchor = j.anchor;
    s.connectedAnchor = j.connectedAnchor;
    s.limit = j.angularLimit;
    s.collide = j.enableCollision;
    if (!j.isActiveAndEnabled() || !s.connected) return;

    RigidBody* ra = findBodyFor(j.object(), true);
    RigidBody* rb = findBodyFor(*s.connected, true);
    if (!ra || !rb || ra == rb || !ra->state_->rigid || !rb->state_->rigid) {
        if (ra == rb && ra)
            Log::warning("BallJoint on '" + j.object().name() +
                         "': both sides are the same body; no joint");
        return;
    }
    BodyState& a = *ra->state_;
    BodyState& b = *rb->state_;
    if (!j.anchor.isFinite() || !j.connectedAnchor.isFinite()) return;

    // Joint frames: each side's anchor, turned with its own object.
    const Transform& ta = j.transform();
    const Transform& tb = s.connected->transform();
    btTransform worldA(toBt(ta.rotation()), toBt(ta.transformPoint(j.anchor)));
    btTransform worldB(toBt(tb.rotation()), toBt(tb.transformPoint(j.connectedAnchor)));
    btTransform inA = a.rigid->getWorldTransform().inverse() * worldA;
    btTransform inB = b.rigid->getWorldTransform().inverse() * worldB;
    // Anchors apart: hold B's frame on A's anchor for now, and close the gap over steps.
    s.anchorB = inB.getOrigin();
    btVector3 atA = b.rigid->getWorldTransform().inverse() * worldA.getOrigin();
    s.gap = atA - s.anchorB;
    inB.setOrigin(atA);
    if (!isFinite(inA) || !isFinite(inB)) return;

    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a.rigid, *b.rigid, inA, inB, RO_YXZ);
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    btVector3 limit(limitOf(j.angularLimit.x, kMaxPitch), limitOf(j.angularLimit.y, kMaxOther),
                    limitOf(j.angularLimit.z, kMaxOther));
    c->setAngularLowerLimit(-limit);
    c->setAngularUpperLimit(limit);
    for (int axis = 0; axis < 3; ++axis) {
        c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
        c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
    }
    world_.addConstraint(c.get(), !j.enableCollision);
    a.rigid->activate(true);
    b.rigid->activate(true);
    s.a = &a;
    s.b = &b;
    s.constraint = std::move(c);
}

// Anchors that were apart move together by closeSpeed x dt each step.
void WorldImpl::closeJointGaps(float dt) {
    for (auto& jp : joints_) {
        JointState& s = *jp;
        if (!s.constraint || !s.joint || s.gap.isZero()) continue;
        float left = s.gap.length();
        float step =
            std::isfinite(s.joint->closeSpeed) ? std::max(0.0f, s.joint->closeSpeed) * dt : 0.0f;
        s.gap = left <= step ? btVector3(0, 0, 0) : s.gap * ((left - step) / left);
        btTransform inB = s.constraint->getFrameOffsetB();
        inB.setOrigin(s.anchorB + s.gap);
        s.constraint->setFrames(s.constraint->getFrameOffsetA(), inB);
    }
}

} // namespace eng::detail
