#pragma once

#include "platform/core/component.h"
#include "platform/math/quat.h"
#include "platform/physics/wheel_friction_curve.h"

namespace eng {

template <class C>
class Fields;
class Collider;
class RigidBody;
struct GroundSurface;

namespace detail {
class WorldImpl;
}

// The suspension's spring. The body's weight share (its mass over its number of
// wheels, times gravity) is carried at targetPosition; away from it the spring
// adds spring x (compression - target) and the damper adds damper x compression speed:
//     force = weight share + spring x (compression - targetPosition x travel)
//             + damper x compression speed           (newtons, never pulling)
struct SuspensionSpring {
    float spring = 35000.0f; // N/m
    float damper = 4500.0f;  // N·s/m
    // Rest point along the travel: 0 fully extended, 1 fully compressed.
    float targetPosition = 0.5f;
};

// Where a grounded wheel touches the ground.
struct WheelHit {
    Vec3 point;       // world contact point
    Vec3 normal;      // ground normal
    Vec3 forwardDir;  // rolling direction along the ground (steering included)
    Vec3 sidewaysDir; // to the right of forwardDir, along the ground
    float force = 0;  // suspension load, N
    // Slips at the end of the step, as the friction curves measure them (see WheelFrictionCurve).
    float forwardSlip = 0;  // wheel surface speed minus ground speed along forwardDir
    float sidewaysSlip = 0; // sideways sliding along sidewaysDir
    Collider* collider = nullptr;
    const GroundSurface* surface = nullptr;
};

// A wheel of the nearest RigidBody on its object or above it: a suspension found
// by a ray cast along the body's down axis from the mount point (`center` on this
// object), and a tyre whose grip follows two friction curves (along and across
// the wheel, see WheelFrictionCurve) times the suspension load and the ground's grip.
//
// The wheel spins from motorTorque, brakeTorque and the tyre's reaction; its
// inertia is that of a solid disc of `mass` and `radius`. A brake strong enough
// holds the wheel still, and a tyre sliding slower than 1 m/s holds with its peak
// grip, so a braked car stands on a slope without creeping. The ground under the
// wheel (its collider's surface, or the terrain cell's material) multiplies the grip
// and adds rolling drag, a force of rollingDrag x load against the rolling.
// Forces go to the body at the contact point; a wheel on another body pushes it back.
class WheelCollider : public Component {
public:
    // ---- settings
    float radius = 0.5f;             // m
    float mass = 20.0f;              // kg, for the wheel's spin inertia (0.5 m r²)
    float suspensionDistance = 0.3f; // m of suspension travel below the mount point
    SuspensionSpring suspensionSpring;
    Vec3 center; // mount point, local to this object
    WheelFrictionCurve forwardFriction{1.0f, 300.0f, 3.0f, 200.0f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.6f, 300.0f, 2.5f, 225.0f, 1.0f};

    // ---- inputs, read every physics step
    float motorTorque = 0; // N·m; positive drives forward
    float brakeTorque = 0; // N·m, at least 0
    float steerAngle = 0;  // degrees about the body's up axis; positive turns right

    static void describe(Fields<WheelCollider>& f);

    // ---- state
    // Spin, revolutions per minute; positive while rolling forward.
    float rpm() const;
    // Spin, radians per second; positive while rolling forward.
    float angularVelocity() const { return spin_; }
    // Sets the spin so that rpm() reads back `rpm` as exactly as floats allow (tools, tests).
    void setRpm(float rpm);
    bool isGrounded() const { return grounded_; }
    // False (hit left alone) while the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    // Centre and rotation of the wheel for a visual model: suspension, steering and spin.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    // Suspension compression from full extension, metres (0 in the air).
    float compression() const { return compression_; }
    // compression() over the travel, 0..1.
    float compressionFraction() const;
    RigidBody* attachedRigidbody() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::WorldImpl;
    int id_ = -1; // world registration id, -1 when not registered
    RigidBody* body_ = nullptr;
    float spin_ = 0;        // rad/s
    float spinAngle_ = 0;   // degrees, for the visual pose
    float compression_ = 0; // m
    bool grounded_ = false;
    WheelHit hit_;
    float lastMotor_ = 0, lastBrake_ = 0, lastSteer_ = 0; // inputs at the last step
    float steerSin_ = 0, steerCos_ = 1;                   // of lastSteer_
    bool warnedNonFinite_ = false;
};

} // namespace eng
