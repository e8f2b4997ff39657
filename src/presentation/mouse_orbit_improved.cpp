/*
 * Turns mouse input into a yaw, a pitch and a distance, then rebuilds the camera's pose from them
 * around the target. onStart takes the first angles from the scene pose, so the orbit begins where
 * the camera already looks. After that the stored values lead and the transform's rotation is
 * overwritten, so turning the camera from elsewhere has no lasting effect.
 */
#include "presentation/mouse_orbit_improved.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/data/fields.h"
#include "platform/input/input.h"
#include "platform/math/quat.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "presentation/angle_clamp.h"

#include <string>

namespace offroad {

namespace {

// Built once, so that reading the axes every frame allocates nothing.
const std::string kMouseX = "Mouse X";
const std::string kMouseY = "Mouse Y";
const std::string kMouseScrollWheel = "Mouse ScrollWheel";

constexpr float kAxisScale = 0.02f;  // share of an axis unit turned per speed unit
constexpr float kScrollDistance = 5; // metres of distance per wheel step

// Without an input service the axis reads 0, which leaves the angles as they are.
float readAxis(const eng::Engine& engine, const std::string& name) {
    const eng::Input* input = eng::Input::of(engine);
    return input ? input->axis(name) : 0.0f;
}

} // namespace

void MouseOrbitImproved::describe(eng::Fields<MouseOrbitImproved>& f) {
    using C = MouseOrbitImproved;
    f.field("target", &C::target)
        .field("distance", &C::distance)
        .field("xSpeed", &C::xSpeed)
        .field("ySpeed", &C::ySpeed)
        .field("yMinLimit", &C::yMinLimit)
        .field("yMaxLimit", &C::yMaxLimit)
        .field("distanceMin", &C::distanceMin)
        .field("distanceMax", &C::distanceMax);
}

float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
    // The namespace must be spelled out: a bare ClampAngle would find this member first and call
    // itself without end.
    return offroad::ClampAngle(angle, min, max);
}

void MouseOrbitImproved::onStart() {
    const eng::Vec3 angles = transform().eulerAngles();
    // The names cross over: yaw is the turn about the y axis, pitch the turn about the x axis.
    x = angles.y;
    y = angles.x;
    // Keeps the physics step from turning a camera that has a rigid body.
    if (auto* body = object().getComponent<eng::RigidBody>()) body->freezeRotation = true;
}

void MouseOrbitImproved::onLateFrame() {
    if (!target) return;
    eng::Transform& cam = transform();
    // Yaw also scales with distance, pitch does not: at distance 5 and speed 120, one axis unit
    // turns 120 * 5 * 0.02 = 12 degrees of yaw but 2.4 of pitch.
    x += readAxis(engine(), kMouseX) * xSpeed * distance * kAxisScale;
    y -= readAxis(engine(), kMouseY) * ySpeed * kAxisScale;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const eng::Quat rotation = eng::Quat::euler(y, x, 0);

    // A positive wheel value zooms in: 0.1 brings the camera 0.5 m closer, within the limits.
    distance = eng::clamp(distance - kScrollDistance * readAxis(engine(), kMouseScrollWheel),
                          distanceMin, distanceMax);
    const eng::Vec3 centre = target->position();
    eng::RaycastHit hit;
    eng::PhysicsWorld* world = engine().service<eng::PhysicsWorld>();
    if (world && world->lineCast(centre, cam.position(), hit)) distance -= hit.distance;

    const eng::Vec3 position = rotation * eng::Vec3(0, 0, -distance) + centre;
    cam.setRotation(rotation);
    cam.setPosition(position);
}

} // namespace offroad
