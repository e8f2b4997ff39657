// Wheel colliders: a ray-cast suspension and a slip-curve tyre per wheel, solved
// before each Bullet step and applied to the bodies as forces at the contact points.
#include "platform/core/log.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

#include <cmath>

namespace eng::detail {

namespace {

// Below this sliding speed (m/s) a tyre holds with its peak grip whatever the
// slip, so a standing car stands instead of creeping down a slope.
constexpr float kHoldSpeed = 1.0f;
// Slip speeds are measured as they would be at this rolling speed (m/s) or below:
// faster, the same slip speed counts for less, so grip follows the slip angle and the
// slip ratio at speed rather than the raw sliding speed.
constexpr float kSlipReference = 10.0f;
// Below this rolling speed (m/s) rolling drag fades out.
constexpr float kRollingFade = 0.5f;

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// One direction of a tyre on this ground during this step: force (N) by slip (m/s).
struct TyreGrip {
    const WheelFrictionCurve& curve;
    float scale; // newtons per curve unit: stiffness x load x ground grip / kGripPerLoad
    float floor; // the least curve value: the peak while the tyre holds a standing car
    float force(float slip) const { return std::max(curve.evaluate(slip), floor) * scale; }
};

TyreGrip gripOf(const WheelFrictionCurve& curve, float hold, float loadGrip) {
    float stiffness = std::max(0.0f, finiteOr(curve.stiffness, 0));
    return {curve, finiteOr(stiffness * loadGrip / kGripPerLoad, 0),
            hold * finiteOr(curve.peak(), 0)};
}

// The tyre force along a slip, and the slip it leaves at the end of the step. `free` is the
// slip there would be without the tyre; each newton of force takes `removes` m/s of it away.
// Solved for the end slip x (x + removes x force(x) = |free|), so a stiff tyre cannot
// overshoot. Up to the peak this has one solution, found in closed form (the floor is
// constant, the rising curve a parabola); past the peak the smaller one is bisected for.
float solveTyre(float free, float removes, const TyreGrip& g, float& endSlip) {
    float a = std::fabs(free);
    float sign = free < 0 ? -1.0f : 1.0f;
    endSlip = free;
    if (!(a > 0) || !(g.scale > 0) || !(removes > 0)) return 0;
    const float ks = removes * g.scale; // slip removed per curve unit
    if (ks * g.floor >= a) {
        endSlip = 0; // the tyre holds: no slip left
        return sign * a / removes;
    }
    const WheelFrictionCurve& c = g.curve;
    const float e = c.extremumSlip, ve = std::max(0.0f, finiteOr(c.extremumValue, 0));
    float x = -1;
    if (e > 0 && std::isfinite(e) && a <= e + ks * std::max(ve, g.floor)) {
        // Where the rising curve reaches the floor; below it the floor holds.
        float floorEnd = g.floor >= ve ? e : e * (1 - std::sqrt(1 - g.floor / ve));
        float onFloor = a - ks * g.floor;
        if (onFloor <= floorEnd) {
            x = onFloor;
        } else {
            // x + ks ve (2x/e - x²/e²) = a: the smaller root of A x² - B x + a = 0.
            float A = ks * ve / (e * e), B = 1 + 2 * ks * ve / e;
            float d = std::max(0.0f, B * B - 4 * A * a);
            x = A > 1e-12f ? (B - std::sqrt(d)) / (2 * A) : a / B;
            x = std::clamp(x, floorEnd, e);
        }
    } else {
        auto excess = [&](float s) { return s + ks * std::max(c.evaluate(s), g.floor) - a; };
        float lo = e > 0 && std::isfinite(e) ? std::min(e, a) : 0.0f, hi = a;
        for (int i = 0; i < 12; ++i) {
            float mid = 0.5f * (lo + hi);
            (excess(mid) >= 0 ? hi : lo) = mid;
        }
        x = 0.5f * (lo + hi);
    }
    endSlip = sign * x;
    return sign * g.force(x);
}

// Spin lost to a friction torque (brake, rolling drag) that never reverses the wheel.
float resist(float spin, float torque, float inertia, float dt) {
    float loss = torque * dt / inertia;
    if (std::fabs(spin) <= loss) return 0;
    return spin > 0 ? spin - loss : spin + loss;
}

// A standing tyre over one step: the wheel's state, its contact and the share of its
// body it moves.
struct TyreStep {
    float motor = 0, brake = 0;            // N m
    float radius = 0.5f;                   // m
    float inertia = 1;                     // kg m^2
    float spin = 0;                        // rad/s at the start of the step
    float load = 0;                        // N pressing the tyre on the ground
    float vLong = 0, vLat = 0;             // contact velocity over the ground, m/s
    float gravityLong = 0, gravityLat = 0; // gravity along and across the ground, m/s^2
    float massLong = 1, massLat = 1;       // kg of the body the wheel moves each way
};

// What the tyre does over the step: forces along and across the ground and rolling
// drag (N), the slips it ends with (m/s), and the wheel's spin at the end (rad/s).
struct TyreForces {
    float along = 0, across = 0, rolling = 0;
    float slipAlong = 0, slipAcross = 0;
    float spin = 0;
};

TyreForces solveTyreStep(const WheelCollider& w, const GroundSurface& surface, const TyreStep& t,
                         float dt) {
    float loadGrip = t.load * std::max(0.0f, finiteOr(surface.grip, 1));
    float hold = clamp01(1.0f - std::sqrt(t.vLong * t.vLong + t.vLat * t.vLat) / kHoldSpeed);
    TyreGrip gripLong = gripOf(w.forwardFriction, hold, loadGrip);
    TyreGrip gripLat = gripOf(w.sidewaysFriction, hold, loadGrip);

    // Velocities as they would be at the end of the step without the tyre.
    float vLatNext = t.vLat + t.gravityLat * dt;
    float vLongNext = t.vLong + t.gravityLong * dt;

    // Slips are measured in m/s up to kSlipReference of rolling speed, scaled down above.
    const float measure = kSlipReference / std::max(std::fabs(t.vLong), kSlipReference);

    // Across: the tyre pushes against the sideways sliding.
    float slipLat = 0;
    float fLat = -solveTyre(vLatNext * measure, measure * dt / t.massLat, gripLat, slipLat);

    // Rolling drag: a force against the rolling, fading out towards standstill (it
    // never holds a car), and never more than stops the rolling this step.
    float rollingDrag = std::max(0.0f, finiteOr(surface.rollingDrag, 0)) * t.load *
                        std::min(1.0f, std::fabs(vLongNext) / kRollingFade);
    float fRolling =
        -std::copysign(std::min(rollingDrag, t.massLong * std::fabs(vLongNext) / dt), vLongNext);
    vLongNext += fRolling * dt / t.massLong;

    // Along: first try a wheel held still by its brake, then a turning wheel.
    float fLong = 0, slipLong = 0;
    bool locked = false;
    float brakeTorque = 0; // the brake's torque on a turning wheel
    if (t.brake > 0) {
        float f = solveTyre(-vLongNext * measure, measure * dt / t.massLong, gripLong, slipLong);
        // What the brake must give for the wheel to end the step at rest.
        float needed = -t.inertia * t.spin / dt - t.motor + t.radius * f;
        if (std::fabs(needed) <= t.brake) {
            locked = true;
            fLong = f;
        } else {
            // It cannot: the wheel turns, the brake slipping at its full torque.
            brakeTorque = needed > 0 ? t.brake : -t.brake;
        }
    }
    if (!locked) {
        float freeSpin = t.spin + dt * (t.motor + brakeTorque) / t.inertia;
        float removes = dt * (t.radius * t.radius / t.inertia + 1.0f / t.massLong);
        fLong = solveTyre((freeSpin * t.radius - vLongNext) * measure, removes * measure, gripLong,
                          slipLong);
    }
    // Both directions share one grip budget (an ellipse of the two capacities).
    float capLong = gripLong.force(std::fabs(slipLong));
    float capLat = gripLat.force(std::fabs(slipLat));
    if (capLong > 0 && capLat > 0) {
        float u = fLong / capLong, v = fLat / capLat;
        float q = u * u + v * v;
        if (q > 1) {
            float k = 1.0f / std::sqrt(q);
            fLong *= k;
            fLat *= k;
        }
    }
    float newSpin = 0;
    if (!locked) {
        newSpin = t.spin + dt * (t.motor + brakeTorque - t.radius * fLong) / t.inertia;
        // A slipping brake slows the wheel but never turns it backwards.
        if (brakeTorque != 0 && (newSpin > 0) == (brakeTorque > 0)) newSpin = 0;
    }
    TyreForces out;
    out.along = fLong;
    out.across = fLat;
    out.rolling = fRolling;
    out.slipAlong = slipLong;
    out.slipAcross = slipLat;
    out.spin = newSpin;
    return out;
}

} // namespace

// The wheel's mount point in the world. For a wheel right under its body's object
// (the usual rig) it comes from the body's Bullet pose, without walking the hierarchy.
btVector3 WorldImpl::mountPoint(const WheelCollider& w, const BodyState& b) const {
    const Transform& t = w.transform();
    if (t.parent() != &b.rb->transform() || b.rb->transform().localScale() != Vec3::one())
        return toBt(t.transformPoint(w.center));
    Vec3 local = t.localRotation() * w.center.scale(t.localScale()) + t.localPosition();
    const btTransform& frame = b.rigid->getWorldTransform();
    return frame * (toBt(local) - b.com);
}

void WorldImpl::stopWheelsOf(const RigidBody& rb) {
    for (WheelCollider* w : wheels_)
        if (w->body_ == &rb) w->spin_ = 0;
}

void WorldImpl::updateWheels(float dt) {
    // Bodies' bounds are a step old here, as they are for Bullet's own vehicle: good
    // enough for wheels, and refreshing them would cost as much as the rays.
    if (wheels_.empty()) return;
    if (wheelScratch_.size() < wheels_.size()) wheelScratch_.resize(wheels_.size());
    for (auto& b : bodies_)
        b->groundedWheels = b->brakedWheels = 0;
    const float g = gravity_.length();

    for (size_t i = 0; i < wheels_.size(); ++i)
        suspendWheel(*wheels_[i], wheelScratch_[i], g, dt);
    for (size_t i = 0; i < wheels_.size(); ++i)
        driveWheel(*wheels_[i], wheelScratch_[i], dt);
}

// Pass 1: the wheel's suspension (its ray, compression and load), and whether it
// counts among its body's standing and braked wheels.
void WorldImpl::suspendWheel(WheelCollider& w, WheelScratch& ws, float g, float dt) {
    ws.active = false;
    BodyState* b = w.body_ ? w.body_->state_ : nullptr;
    if (!b || !b->rigid || !b->inWorld) {
        w.grounded_ = false;
        return;
    }
    if (!std::isfinite(w.motorTorque) || !std::isfinite(w.brakeTorque) ||
        !std::isfinite(w.steerAngle)) {
        warnOnce(w.warnedNonFinite_, "physics: wheel '" + w.object().name() +
                                         "' was given a non-finite torque or steer angle; "
                                         "it is treated as 0");
    }
    float motor = finiteOr(w.motorTorque, 0);
    float brake = std::max(0.0f, finiteOr(w.brakeTorque, 0));
    float steer = finiteOr(w.steerAngle, 0);
    bool changed = motor != w.lastMotor_ || brake != w.lastBrake_ || steer != w.lastSteer_;
    if (steer != w.lastSteer_) {
        w.steerSin_ = std::sin(steer * kDeg2Rad);
        w.steerCos_ = std::cos(steer * kDeg2Rad);
    }
    w.lastMotor_ = motor;
    w.lastBrake_ = brake;
    w.lastSteer_ = steer;
    btRigidBody& r = *b->rigid;
    if (!b->kinematic && (changed || motor != 0) && !r.isActive()) r.activate(true);
    if (!b->kinematic && !r.isActive()) return; // asleep: keep the last state
    ws.active = true;

    const btTransform& tr = r.getWorldTransform();
    btVector3 up = tr.getBasis().getColumn(1);
    btVector3 mount = mountPoint(w, *b);
    float radius = std::max(0.01f, std::fabs(finiteOr(w.radius, 0.5f)));
    float travel = std::max(0.0f, finiteOr(w.suspensionDistance, 0));
    float reach = travel + radius;
    ray_.reset(&r, kAllLayers, false);
    world_.rayTest(mount, mount - up * reach, ray_);
    float previous = w.grounded_ ? w.compression_ : 0.0f;
    if (!ray_.hasHit() || !isFinite(mount)) {
        w.grounded_ = false;
        w.compression_ = 0;
        ws.load = 0;
        return;
    }
    float distance = ray_.m_closestHitFraction * reach;
    float compression = std::clamp(reach - distance, 0.0f, travel);
    ws.point = mount - up * distance;
    ws.normal = ray_.normal.length2() > 0 ? ray_.normal.normalized() : up;
    ws.ground = ray_.m_collisionObject;
    ws.collider = ray_.hitCollider;
    const SuspensionSpring& spring = w.suspensionSpring;
    float weightShare = b->useGravity ? b->mass * g / std::max(1, b->wheelCount) : 0.0f;
    float target = std::clamp(finiteOr(spring.targetPosition, 0), 0.0f, 1.0f) * travel;
    float force = weightShare + finiteOr(spring.spring, 0) * (compression - target) +
                  finiteOr(spring.damper, 0) * (compression - previous) / dt;
    ws.load = std::max(0.0f, finiteOr(force, 0));
    w.grounded_ = true;
    w.compression_ = compression;
    ++b->groundedWheels;
    if (brake > 0) ++b->brakedWheels;
}

// Pass 2, once every wheel of the body stands or not: the tyre's forces on the body
// (and on a body it stands on) and the wheel's spin.
void WorldImpl::driveWheel(WheelCollider& w, const WheelScratch& ws, float dt) {
    if (!ws.active) return;
    BodyState& b = *w.body_->state_;
    btRigidBody& r = *b.rigid;
    float motor = w.lastMotor_, brake = w.lastBrake_;
    float radius = std::max(0.01f, std::fabs(finiteOr(w.radius, 0.5f)));
    float inertia = std::max(0.5f * std::max(finiteOr(w.mass, 20), 0.1f) * radius * radius, 1e-3f);
    float spin = finiteOr(w.spin_, 0);

    if (!w.grounded_) {
        spin += dt * motor / inertia;
        spin = resist(spin, brake, inertia, dt);
        w.spin_ = spin;
        w.spinAngle_ = normalizeAngle(w.spinAngle_ + spin * dt * kRad2Deg);
        w.hit_ = WheelHit{};
        return;
    }

    // Directions along the ground: the steered heading and its right.
    const btTransform& tr = r.getWorldTransform();
    btVector3 heading = tr.getBasis() * btVector3(w.steerSin_, 0, w.steerCos_);
    const btVector3& n = ws.normal;
    btVector3 forward = heading - n * heading.dot(n);
    if (forward.length2() < 1e-8f)
        forward = tr.getBasis().getColumn(2) - n * tr.getBasis().getColumn(2).dot(n);
    if (forward.length2() < 1e-8f) forward = n.cross(tr.getBasis().getColumn(0));
    forward.normalize();
    btVector3 side = n.cross(forward).normalized();

    // Contact velocity over the ground (which may itself be a moving body).
    btVector3 rel = ws.point - tr.getOrigin();
    btVector3 velocity = r.getVelocityInLocalPoint(rel);
    const btRigidBody* groundBody = btRigidBody::upcast(ws.ground);
    btRigidBody* pushable = nullptr;
    if (groundBody && !groundBody->isStaticObject()) {
        velocity -=
            groundBody->getVelocityInLocalPoint(ws.point - groundBody->getCenterOfMassPosition());
        if (groundBody->getInvMass() > 0) pushable = const_cast<btRigidBody*>(groundBody);
    }
    float vLong = velocity.dot(forward);
    float vLat = velocity.dot(side);

    int surfaceIndex =
        ws.collider && ws.collider->state_ ? surfaceAt(*ws.collider->state_, ws.point) : 0;
    const GroundSurface& surface = surfaces_.at(surfaceIndex);
    w.hit_.point = fromBt(ws.point);
    w.hit_.normal = fromBt(n);
    w.hit_.forwardDir = fromBt(forward);
    w.hit_.sidewaysDir = fromBt(side);
    w.hit_.force = ws.load;
    w.hit_.forwardSlip = spin * radius - vLong;
    w.hit_.sidewaysSlip = vLat;
    w.hit_.collider = ws.collider;
    w.hit_.surface = &surface;

    if (b.kinematic) {
        // Nothing to push: the wheel just rolls with the ground.
        w.spin_ = vLong / radius;
        w.spinAngle_ = normalizeAngle(w.spinAngle_ + w.spin_ * dt * kRad2Deg);
        return;
    }

    // The share of the body each standing wheel moves (braked wheels hold it alone).
    int grounded = std::max(1, b.groundedWheels);
    btVector3 gravity = b.useGravity ? gravity_ : btVector3(0, 0, 0);
    TyreStep t;
    t.motor = motor;
    t.brake = brake;
    t.radius = radius;
    t.inertia = inertia;
    t.spin = spin;
    t.load = ws.load;
    t.vLong = vLong;
    t.vLat = vLat;
    t.gravityLong = gravity.dot(forward);
    t.gravityLat = gravity.dot(side);
    t.massLong = brake > 0 ? b.mass / std::max(1, b.brakedWheels) : b.mass / grounded;
    t.massLat = b.mass / grounded;
    const TyreForces tyre = solveTyreStep(w, surface, t, dt);
    w.hit_.forwardSlip = tyre.slipAlong;
    w.hit_.sidewaysSlip = tyre.slipAcross;

    btVector3 force = tr.getBasis().getColumn(1) * ws.load + forward * (tyre.along + tyre.rolling) +
                      side * tyre.across;
    if (!isFinite(force) || !std::isfinite(tyre.spin)) {
        warnOnce(w.warnedNonFinite_, "physics: wheel '" + w.object().name() +
                                         "' computed a non-finite force; it was skipped");
        w.spin_ = 0;
        return;
    }
    r.applyForce(force, rel);
    if (pushable) {
        pushable->applyForce(-force, ws.point - pushable->getCenterOfMassPosition());
        pushable->activate();
    }
    w.spin_ = tyre.spin;
    w.spinAngle_ = normalizeAngle(w.spinAngle_ + tyre.spin * dt * kRad2Deg);
}

} // namespace eng::detail
