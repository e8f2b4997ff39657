/*
 * Places a chase camera from the car's current pose and the camera's own previous pose. Heading
 * and height are each eased from where the camera is now, so no smoothing state is stored apart
 * from the transform itself. The result is kept in `pos`, which lastPosition hands out.
 */
#include "presentation/follow_target_car.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"

namespace offroad {

void followTargetCar::describe(eng::Fields<followTargetCar>& f) {
    f.field("target", &followTargetCar::target)
        .field("distance", &followTargetCar::distance)
        .field("height", &followTargetCar::height)
        .field("heightDamping", &followTargetCar::heightDamping)
        .field("rotationDamping", &followTargetCar::rotationDamping);
}

void followTargetCar::onLateFrame() {
    const eng::Transform* car = target.get();
    if (!car) return;
    eng::Transform& cam = transform();
    const float dt = time().deltaTime;
    const eng::Vec3 carPosition = car->position();

    float wantedRotationAngle = car->eulerAngles().y;
    float wantedHeight = carPosition.y + height;
    // The factor is damping times frame time: with damping 3 and a 0.02 s frame it is 0.06, so a
    // 40-degree gap closes by 2.4 degrees.
    float currentRotationAngle =
        eng::lerpAngle(cam.eulerAngles().y, wantedRotationAngle, rotationDamping * dt);
    float currentHeight = eng::lerp(cam.position().y, wantedHeight, heightDamping * dt);

    eng::Vec3 behind = eng::Quat::euler(0, currentRotationAngle, 0) * eng::Vec3::forward();
    // The rotation has yaw alone, so `behind` is level and `distance` stays horizontal; the y of
    // `p` is dropped for the smoothed height.
    eng::Vec3 p = carPosition - behind * distance;
    pos = {p.x, currentHeight, p.z};
    cam.setPosition(pos);
    cam.lookAt(carPosition);
}

} // namespace offroad
