// One physics step: gameplay changes in, Bullet step, poses out, then events.
#include "platform/core/log.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/rigid_body.h"

#include <cmath>

namespace eng::detail {

namespace {
bool samePose(const btTransform& a, const btTransform& b) {
    const btMatrix3x3 &ra = a.getBasis(), &rb = b.getBasis();
    return a.getOrigin() == b.getOrigin() && ra[0] == rb[0] && ra[1] == rb[1] && ra[2] == rb[2];
}
float finiteOrZero(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}
// Static colliders not known to move are looked at once every this many steps.
constexpr uint32_t kStaticTurns = 8;
} // namespace

void WorldImpl::step(float dt) {
    ++stepCount_;
    detectChanges();
    detectJointChanges();
    flush();
    syncBodies();
    syncStandalone();
    updateWheels(dt);
    applyDrag(dt);
    closeJointGaps(dt);
    // Exactly one Bullet step of dt: no substeps, no interpolation.
    world_.stepSimulation(dt, 0, dt);
    aabbsStale_ = true;
    writeBack();
    collectEvents();
    deliverEvents();
}

// Notices what gameplay code changed since the last step.
void WorldImpl::detectChanges() {
    // Static colliders, perhaps thousands: the ones known to move every step, the rest
    // in turns (a static collider that starts moving is noticed within eight steps).
    ancestors_.update(stepCount_);
    for (size_t i = 0; i < watchedStatics_.size(); ++i)
        checkStatic(*watchedStatics_[i]);
    for (size_t i = stepCount_ % kStaticTurns; i < statics_.size(); i += kStaticTurns)
        if (!statics_[i]->watchedEveryStep) checkStatic(*statics_[i]);
    // Colliders on bodies: parts of a body, and triggers riding on one.
    auto check = [&](ColliderState& s) {
        if (!s.collider) return;
        if (s.collider->shapeKey() != s.applied) {
            s.needsShape = true;
            structureDirty_ = true;
            return;
        }
        switch (s.watch.check()) {
        case TransformWatch::Change::None:
            break;
        case TransformWatch::Change::Moved:
            s.movedPending = true;
            break;
        case TransformWatch::Change::Restructured:
            s.needsShape = true;
            structureDirty_ = true;
            break;
        }
    };
    for (auto& bp : bodies_)
        for (ColliderState* p : bp->parts)
            check(*p);
    for (ColliderState* r : riders_)
        check(*r);

    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.rb) continue;
        const CenterOfMassSetting& com = b.rb->com_;
        if (com.explicitly != b.comExplicit || (com.explicitly && com.value != b.comSetting)) {
            b.needsRebuild = true;
            structureDirty_ = true;
        }
        switch (b.watch.check()) {
        case TransformWatch::Change::None:
            break;
        case TransformWatch::Change::Moved:
            b.teleportPending = true;
            break;
        case TransformWatch::Change::Restructured:
            b.teleportPending = true;
            b.needsRebuild = true;
            structureDirty_ = true;
            break;
        }
    }
}

void WorldImpl::syncBodies() {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.rb || !b.rigid) continue;
        applyBodySettings(b);
        if (b.kinematic) {
            // A kinematic body follows its transform; Bullet derives its velocity.
            btTransform frame = bodyFrameFromObject(b);
            if (isFinite(frame)) b.rigid->setWorldTransform(frame);
            b.watch.capture(b.rb->transform(), nullptr);
            b.teleportPending = false;
        } else if (b.teleportPending) {
            teleportBody(b);
            b.teleportPending = false;
        }
    }
}

// Parts moved within their body, and triggers riding on bodies (every step).
void WorldImpl::syncStandalone() {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.rb) continue;
        for (ColliderState* sp : b.parts) {
            ColliderState& s = *sp;
            if (!s.collider || !s.movedPending) continue;
            s.movedPending = false;
            btTransform child = rigidFrame(b.rb->transform()).inverse() *
                                rigidFrame(s.collider->transform()) * s.offset;
            child.setOrigin(child.getOrigin() - b.com);
            if (isFinite(child)) b.compound->updateChildTransform(s.childIndex, child, true);
            s.watch.capture(s.collider->transform(), &b.rb->transform());
        }
    }
    for (ColliderState* sp : riders_) {
        ColliderState& s = *sp;
        if (!s.collider || !s.object) continue;
        s.movedPending = false;
        btTransform pose = standalonePose(s);
        if (isFinite(pose) && !samePose(pose, s.lastPose)) {
            s.object->setWorldTransform(pose);
            s.lastPose = pose;
        }
        s.watch.capture(s.collider->transform(), &s.entity.body->rb->transform());
    }
}

void WorldImpl::checkStatic(ColliderState& s) {
    if (!s.collider) return;
    if (s.collider->shapeKey() != s.applied) {
        s.needsShape = true;
        structureDirty_ = true;
        return;
    }
    int change = s.placement.check(stepCount_);
    if (change == 1) {
        if (!s.watchedEveryStep) {
            s.watchedEveryStep = true;
            watchedStatics_.push_back(&s);
        }
        moveStatic(s);
    } else if (change == 2) {
        s.needsShape = true; // a new scale or parent: rebuild, and look for a body again
        structureDirty_ = true;
    }
}

void WorldImpl::moveStatic(ColliderState& s) {
    btTransform pose = standalonePose(s);
    s.placement.refresh();
    if (!isFinite(pose) || samePose(pose, s.lastPose)) return;
    s.object->setWorldTransform(pose);
    s.lastPose = pose;
    world_.updateSingleAabb(s.object.get());
}

// Drag by our own rule, v x= 1 / (1 + drag x dt), instead of Bullet's damping.
void WorldImpl::applyDrag(float dt) {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.rb || !b.rigid || b.kinematic) continue;
        btRigidBody& r = *b.rigid;
        if (!isFinite(r.getLinearVelocity()) || !isFinite(r.getAngularVelocity())) {
            // Finite numbers too big for floats (a huge impulse) overflow; never step with them.
            restoreSafeState(b);
        }
        if (r.isActive()) {
            float drag = finiteOrZero(b.rb->drag);
            float angularDrag = finiteOrZero(b.rb->angularDrag);
            if (drag > 0) r.setLinearVelocity(r.getLinearVelocity() * (1.0f / (1.0f + drag * dt)));
            if (angularDrag > 0)
                r.setAngularVelocity(r.getAngularVelocity() * (1.0f / (1.0f + angularDrag * dt)));
        }
        b.preStepVelocity = r.getLinearVelocity();
    }
}

void WorldImpl::restoreSafeState(BodyState& b) {
    warnOnce(b.warnedNonFinite, "physics: body '" + b.rb->object().name() +
                                    "' became non-finite; put back to its last finite state");
    btRigidBody& r = *b.rigid;
    r.setWorldTransform(b.safeTransform);
    r.setInterpolationWorldTransform(b.safeTransform);
    r.setLinearVelocity(b.safeLinear);
    r.setAngularVelocity(b.safeAngular);
    r.clearForces();
    if (b.inWorld) world_.updateSingleAabb(&r);
}

// Dynamic bodies' poses go back to their objects; a body gone non-finite goes back
// to its last finite state.
void WorldImpl::writeBack() {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.rb || !b.rigid || b.kinematic) continue;
        btRigidBody& r = *b.rigid;
        if (!r.isActive()) continue;
        if (!isFinite(r.getWorldTransform()) || !isFinite(r.getLinearVelocity()) ||
            !isFinite(r.getAngularVelocity())) {
            restoreSafeState(b);
        } else {
            b.safeTransform = r.getWorldTransform();
            b.safeLinear = r.getLinearVelocity();
            b.safeAngular = r.getAngularVelocity();
        }
        const btTransform& t = r.getWorldTransform();
        btQuaternion q = t.getRotation();
        Transform& tr = b.rb->transform();
        tr.setPosition(fromBt(t.getOrigin() - quatRotate(q, b.com)));
        tr.setRotation(fromBt(q));
        b.watch.capture(tr, nullptr);
    }
}

} // namespace eng::detail
