/*
 * Poses a wheel model from its collider on each physics step, measuring its height in the air from
 * the place stored at creation.
 */
#include "vehicles/wheel_align.h"

#include "platform/data/fields.h"
#include "platform/physics/wheel_collider.h"

#include <cmath>

namespace offroad {

void wheelAlign::describe(eng::Fields<wheelAlign>& f) {
    f.field("wheelCol", &wheelAlign::wheelCol)
        .field("wheelOffset", &wheelAlign::wheelOffset)
        .field("rotation", &wheelAlign::rotation)
        .field("wheelStartPos", &wheelAlign::wheelStartPos)
        .field("car", &wheelAlign::car);
    f.operation("wheelToCol", &wheelAlign::wheelToCol);
}

void wheelAlign::onCreate() {
    wheelStartPos = transform().localPosition();
}

void wheelAlign::onPhysicsStep() {
    wheelToCol();
}

void wheelAlign::wheelToCol() {
    eng::WheelCollider* col = wheelCol.get();
    if (!col) return;
    const eng::Vec3 p = transform().localPosition();
    float height = wheelStartPos.y - wheelOffset;
    eng::WheelHit hit;
    if (col->getGroundHit(hit)) {
        eng::Vec3 up = car ? car->transform().up() : transform().up();
        float d = (transform().position() - hit.point).dot(up);
        // d is the model's height above the contact along the up axis; what exceeds the radius is
        // taken off. With d 0.40 and radius 0.35 the model sinks 0.05.
        height = p.y - (d - col->radius);
    }
    transform().setLocalPosition({p.x, height, p.z});
    const float dt = time().fixedDeltaTime;
    // Turns per minute to degrees: 60 rpm over 0.02 s adds 7.2.
    rotation = std::fmod(rotation + dt * col->rpm() * 360.0f / 60.0f, 360.0f);
    // fmod keeps the sign, so rolling back from 0 gives -7.2, stored as 352.8.
    if (rotation < 0) rotation += 360.0f;
    transform().setLocalRotation(eng::Quat::euler(rotation, col->steerAngle, 0));
}

} // namespace offroad
