/*
 * Passes gameplay calls on to a Bullet body while one exists, and falls back on values held in the
 * component while none does. Enabling and disabling register the component with the world, and
 * state_ links it to what the world keeps for it. Velocity setters write both the stored copy and
 * the Bullet body, so reads work in either state. Forces have no stored copy and are dropped when
 * there is no body. Vector inputs pass a finiteness check before anything is changed.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/log.h"
#include "platform/physics/detail/codecs.h"
#include "platform/physics/detail/world_access.h"

namespace eng {

using detail::fromBt;
using detail::toBt;

namespace {

// Null both when the component has no world state and when that state holds no Bullet body;
// callers treat the two alike.
btRigidBody* live(detail::BodyState* s) {
    return s && s->rigid ? s->rigid.get() : nullptr;
}

// Refuses non-finite input, so NaN never enters the simulation.
bool finiteInput(const RigidBody& rb, detail::BodyState* s, Vec3 v, const char* what) {
    if (v.isFinite()) return true;
    // Bodies without world state share this one flag, so only the first bad value among them is
    // logged. With state the flag is per body but covers every kind of input: a bad force also
    // silences a later bad torque.
    static bool warnedDetached = false;
    bool& flag = s ? s->warnedInput : warnedDetached;
    if (!flag) {
        flag = true;
        Log::warning(std::string("physics: ") + what + " of '" + rb.object().name() +
                     "' was given a non-finite value; ignored");
    }
    return false;
}

} // namespace

void RigidBody::describe(Fields<RigidBody>& f) {
    f.field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("centerOfMass", &RigidBody::com_)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .field("useGravity", &RigidBody::useGravity);
    f.operation("Stop", &RigidBody::stop).operation("Wake", &RigidBody::wake);
}

void RigidBody::onEnable() {
    if (auto* w = detail::worldOf(*this)) w->addBody(*this);
}

void RigidBody::onDisable() {
    if (auto* w = detail::worldOf(*this)) w->removeBody(*this);
}

Vec3 RigidBody::centerOfMass() const {
    // A centre set by hand is returned as given, even before the world has applied it. One that
    // follows the colliders is unknown until the state is built, so zero stands in for it.
    if (com_.explicitly || !state_ || state_->needsRebuild)
        return com_.explicitly ? com_.value : Vec3{};
    Vec3 s = transform().lossyScale();
    Vec3 c = fromBt(state_->com);
    // The state's centre includes the object's scale, so it is divided out: 1 m at scale 2 or -2
    // gives 0.5. A zero scale gives 0 instead of infinity.
    auto div = [](float a, float b) { return b != 0 ? a / std::fabs(b) : 0.0f; };
    return {div(c.x, s.x), div(c.y, s.y), div(c.z, s.z)};
}

void RigidBody::setCenterOfMass(Vec3 local) {
    if (!finiteInput(*this, state_, local, "centre of mass")) return;
    com_.value = local;
    // Only the setting changes here. Until the world applies it, centerOfMass() already returns
    // the new value while worldCenterOfMass() still reads the old one from a live body.
    com_.explicitly = true;
}

void RigidBody::resetCenterOfMass() {
    com_.explicitly = false;
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (btRigidBody* r = live(state_)) return fromBt(r->getCenterOfMassPosition());
    return transform().transformPoint(centerOfMass());
}

Vec3 RigidBody::inertiaTensor() const {
    if (!state_) return {};
    // Inertia is stored per kilogram and scaled by the mass in the world state, so a fresh change
    // to the mass field does not show until that state is updated.
    return fromBt(state_->unitInertia * std::max(state_->mass, 0.0f));
}

Vec3 RigidBody::velocity() const {
    if (btRigidBody* r = live(state_)) return fromBt(r->getLinearVelocity());
    return velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
    if (!finiteInput(*this, state_, v, "velocity")) return;
    velocity_ = v;
    if (btRigidBody* r = live(state_)) {
        r->setLinearVelocity(toBt(v));
        // Bullet does not move sleeping bodies, so without waking it the new velocity would have
        // no effect.
        r->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    if (btRigidBody* r = live(state_)) return fromBt(r->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (!finiteInput(*this, state_, w, "angular velocity")) return;
    // A frozen body gets zero instead of having the call ignored, so any spin it still had is
    // cleared as well.
    if (freezeRotation) w = Vec3{};
    angularVelocity_ = w;
    if (btRigidBody* r = live(state_)) {
        r->setAngularVelocity(toBt(w));
        r->activate(true);
    }
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
    // Despite its name, the Bullet call wants the offset from the centre of mass in world axes,
    // and adds spin x offset to the linear velocity. Turning at 2 rad/s about y, a point 3 m along
    // x gains 6 m/s along -z.
    if (btRigidBody* r = live(state_))
        return fromBt(r->getVelocityInLocalPoint(toBt(worldPoint) - r->getCenterOfMassPosition()));
    return velocity_ + angularVelocity_.cross(worldPoint - worldCenterOfMass());
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    if (!finiteInput(*this, state_, force, "force")) return;
    btRigidBody* r = live(state_);
    // Nothing is queued: a force given before the body exists, or while it is kinematic, is lost.
    if (!r || isKinematic) return;
    btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force:
        r->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Multiplying by mass cancels Bullet's later division: 3 m/s² on 10 kg becomes 30 N.
        r->applyCentralForce(f * state_->mass);
        break;
    case ForceMode::Impulse:
        r->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Setting a velocity bypasses Bullet's per-axis linear factor, which the other three modes
        // apply internally, so it is multiplied in by hand.
        r->setLinearVelocity(r->getLinearVelocity() + f * r->getLinearFactor());
        break;
    }
    r->activate(true);
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!finiteInput(*this, state_, force, "force") ||
        !finiteInput(*this, state_, worldPoint, "force position"))
        return;
    btRigidBody* r = live(state_);
    if (!r || isKinematic) return;
    btVector3 f = toBt(force);
    // The lever arm is measured from the centre of mass, not from the object's origin; the wrong
    // reference would give the wrong turning effect.
    btVector3 rel = toBt(worldPoint) - r->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        r->applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        r->applyForce(f * state_->mass, rel);
        break;
    case ForceMode::Impulse:
        r->applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        // As an impulse of mass x change, this gives the centre of mass the requested velocity and
        // also adds spin when the point is off centre.
        r->applyImpulse(f * state_->mass, rel);
        break;
    }
    r->activate(true);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
    if (!finiteInput(*this, state_, torque, "torque")) return;
    btRigidBody* r = live(state_);
    if (!r || isKinematic) return;
    btVector3 t = toBt(torque);
    switch (mode) {
    case ForceMode::Force:
        r->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Angular acceleration whatever the inertia: torque = I α in world axes.
        r->applyTorque(r->getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        r->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        // The angular factor is applied by hand here, so an axis locked against turning stays
        // locked.
        r->setAngularVelocity(r->getAngularVelocity() + t * r->getAngularFactor());
        break;
    }
    r->activate(true);
}

bool RigidBody::isSleeping() const {
    btRigidBody* r = live(state_);
    return r && r->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wake() {
    if (btRigidBody* r = live(state_)) r->activate(true);
}

void RigidBody::sleep() {
    btRigidBody* r = live(state_);
    if (!r || isKinematic) return;
    // Velocities are cleared first because a sleeping body keeps them and would move off again
    // when woken.
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    r->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::stop() {
    velocity_ = Vec3{};
    angularVelocity_ = Vec3{};
    if (btRigidBody* r = live(state_)) {
        r->setLinearVelocity(btVector3(0, 0, 0));
        r->setAngularVelocity(btVector3(0, 0, 0));
        // Forces gathered since the last step would otherwise set the body moving again in the
        // next one.
        r->clearForces();
    }
    // Wheels keep their own spin outside the Bullet body, so zeroing the body does not reach them.
    if (auto* w = detail::worldOf(*this)) w->stopWheelsOf(*this);
}

void RigidBody::teleport(Vec3 position, Quat rotation) {
    // Both values are tested before either is written, so a bad call moves nothing. A bad rotation
    // is refused without a warning.
    if (!finiteInput(*this, state_, position, "teleport position") || !rotation.isFinite()) return;
    transform().setPosition(position);
    transform().setRotation(rotation);
    // Comes after the transform writes, since the call passes no pose of its own. Without a live
    // body only the transform moves.
    if (auto* w = detail::worldOf(*this); w && live(state_)) w->teleportBody(*state_);
}

} // namespace eng
