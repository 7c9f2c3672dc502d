#pragma once
// The host's math vocabulary: single-precision GLM vectors and quaternions.
// Axes: +X right, +Y up, +Z forward. Euler angles are degrees applied about Z, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace host {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, nominally 0..1 per channel; not clamped.
using Color = glm::vec4;

inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

// Rotation of Euler angles in degrees: about Z first, then X, then Y (world axes).
Quat eulerToQuat(Vec3 degrees);
// The inverse of eulerToQuat, each angle in [0, 360).
Vec3 quatToEuler(Quat q);
// Rotation whose forward (+Z) axis points along `forward` and whose up axis leans to `up`.
// A zero-length forward gives the identity; a forward parallel to `up` keeps a stable up of +Z.
Quat lookRotation(Vec3 forward, Vec3 up = kWorldUp);
// Angle in degrees, 0..180, between two directions; 0 when either has zero length.
float angleBetween(Vec3 a, Vec3 b);

}  // namespace host
