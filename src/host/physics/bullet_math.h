#pragma once
// Internal: conversions between the host's GLM types and Bullet's, both single precision.

#include <LinearMath/btTransform.h>

#include "host/math.h"
#include "host/node.h"

namespace host::physics_internal {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// The node's world position and rotation (its scale goes into the shapes instead).
inline btTransform worldPose(const Node& node) { return btTransform(toBt(node.rotation()), toBt(node.position())); }

}  // namespace host::physics_internal
