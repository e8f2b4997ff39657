/*
 * Copies vectors and quaternions between the engine's types and Bullet's, and tests Bullet values
 * for NaN and infinity. Components keep their order, with w last, and no axis or unit is
 * converted.
 */
#pragma once

// Conversions between our math types and Bullet's. Internal to the physics module.
#include "platform/math/quat.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace eng::detail {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

inline bool isFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
// One bad component in the origin or in any of the three basis rows fails the whole transform.
inline bool isFinite(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return isFinite(t.getOrigin()) && isFinite(b[0]) && isFinite(b[1]) && isFinite(b[2]);
}

} // namespace eng::detail
