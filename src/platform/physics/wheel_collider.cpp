/*
 * Registers the wheel with the physics world while enabled and presents its spin, suspension and
 * contact state to callers. Tyre and suspension forces are not computed here; these methods
 * convert units, guard reads and build a pose for display.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/physics/detail/codecs.h"
#include "platform/physics/detail/world_access.h"

#include <cmath>

namespace eng {

void WheelCollider::describe(Fields<WheelCollider>& f) {
    f.field("radius", &WheelCollider::radius)
        .field("mass", &WheelCollider::mass)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("center", &WheelCollider::center)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle);
}

void WheelCollider::onEnable() {
    if (auto* w = detail::worldOf(*this)) w->addWheel(*this);
}

void WheelCollider::onDisable() {
    if (auto* w = detail::worldOf(*this)) w->removeWheel(*this);
}

float WheelCollider::rpm() const {
    return spin_ * 60.0f / (2.0f * kPi);
}

void WheelCollider::setRpm(float value) {
    spin_ = value * (2.0f * kPi) / 60.0f;
    // Nudge by a few units in the last place where the conversion back rounds off.
    float best = spin_;
    // Converting to rad/s and back can miss by a rounding step, so neighbouring floats are tried,
    // at most 8. Some values have no exact match and the search may swing between two neighbours,
    // so the closest one seen is kept in best and restored at the end.
    for (int i = 0; i < 8 && rpm() != value; ++i) {
        spin_ = std::nextafter(spin_, rpm() < value ? INFINITY : -INFINITY);
        if (std::fabs(rpm() - value) < std::fabs(best * 60.0f / (2.0f * kPi) - value)) best = spin_;
    }
    if (rpm() != value) spin_ = best;
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float WheelCollider::compressionFraction() const {
    // The test avoids dividing by zero travel; 0.15 m of 0.3 m gives 0.5.
    return suspensionDistance > 0 ? clamp01(compression_ / suspensionDistance) : 0.0f;
}

RigidBody* WheelCollider::attachedRigidbody() const {
    // Searches from the wheel's object when no body is recorded, so the result can be valid even
    // before registration.
    return body_ ? body_ : detail::WorldImpl::findBodyFor(object(), false);
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    // From the transforms as they are now, so the wheel stays on the body between steps.
    RigidBody* body = attachedRigidbody();
    Quat bodyRotation = body ? body->transform().rotation() : transform().rotation();
    Vec3 up = bodyRotation * Vec3::up();
    float travel = std::max(0.0f, suspensionDistance);
    // With 0.3 m of travel and 0.1 m of compression the wheel hangs 0.2 m below its mount; in the
    // air it hangs the full 0.3 m.
    float drop = grounded_ ? travel - compression_ : travel;
    position = transform().transformPoint(center) - up * drop;
    // Read from the right: spin about the axle, then steer, then follow the body. Swapping the
    // first two would leave the axle unsteered.
    rotation = bodyRotation * Quat::euler(0, steerAngle, 0) * Quat::euler(spinAngle_, 0, 0);
}

} // namespace eng
