#pragma once

// Scene-data readers and writers for the physics module's value types, and the
// fields every collider shares. Only the physics .cpp files include this.
#include "platform/data/fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/height_grid.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace eng {

// {"extremumSlip": 1, "extremumValue": 300, "asymptoteSlip": 3, "asymptoteValue": 200, "stiffness":
// 1}
void readValue(const Json& j, WheelFrictionCurve& v, LoadContext& ctx);
void writeValue(const WheelFrictionCurve& v, Json& out);
// {"spring": 35000, "damper": 4500, "targetPosition": 0.5}
void readValue(const Json& j, SuspensionSpring& v, LoadContext& ctx);
void writeValue(const SuspensionSpring& v, Json& out);
// [x, y, z]: a centre of mass set by hand.
void readValue(const Json& j, CenterOfMassSetting& v, LoadContext& ctx);
void writeValue(const CenterOfMassSetting& v, Json& out);
// {"width": W, "depth": D, "cellSize": metres, "heights": [...], "material": [...]}
void readValue(const Json& j, HeightGrid& v, LoadContext& ctx);
void writeValue(const HeightGrid& v, Json& out);

namespace detail {
template <class C>
void describeCollider(Fields<C>& f) {
    f.field("isTrigger", static_cast<bool C::*>(&Collider::isTrigger))
        .field("surface", static_cast<std::string C::*>(&Collider::surface));
}
} // namespace detail

} // namespace eng
