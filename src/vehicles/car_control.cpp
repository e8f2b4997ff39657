#include "vehicles/car_control.h"

#include "platform/data/fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

#include <cmath>

namespace offroad {

void CarControl::describe(eng::Fields<CarControl>& f) {
    f.field("hitPoints", &CarControl::hitPoints)
        .field("isAlife", &CarControl::isAlife)
        .field("fire", &CarControl::fire)
        .field("smoke", &CarControl::smoke)
        .field("contPointCoord", &CarControl::contPointCoord)
        .field("point", &CarControl::point)
        .field("isStart", &CarControl::isStart)
        .field("isFinish", &CarControl::isFinish);
    f.operation("ifAlife", &CarControl::ifAlife);
}

void CarControl::onFrame() {
    ifAlife();
}

void CarControl::ifAlife() {
    if (hitPoints < kWreckBelow) {
        isAlife = false;
        if (fire) fire->setActive(true);
        if (smoke) smoke->setActive(false);
        hitPoints = -1;
    }
    if (hitPoints < kSmokeBelow && smoke) smoke->setActive(true);
}

void CarControl::onTriggerBegin(eng::Collider& other) {
    if (other.tag() == "Start") isStart = true;
    if (other.tag() == "Finish") isFinish = true;
}

void CarControl::onCollisionBegin(const eng::Collision& collision) {
    // Knocks up to 2 m/s are harmless; above that the cost does not grow with speed.
    if (collision.relativeVelocity.magnitude() <= 2.0f) return;
    for (const eng::ContactPoint& c : collision.contacts) {
        contPointCoord = transform().inverseTransformPoint(c.point);
        point = c.point;
    }
    // Contacts low under the jeep (the wheels' side) do no damage; the loss grows
    // with the distance from a point 2 m ahead of the jeep's origin.
    if (contPointCoord.y > -0.4f) hitPoints -= 10.0f * std::fabs(contPointCoord.z - 2.0f);
}

} // namespace offroad
