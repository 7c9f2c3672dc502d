#include "host/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace host::physics_internal {
namespace {

// Below this a direction component counts as parallel to a slab or the capsule axis.
constexpr float kParallel = 1e-12f;

Vec3 axisVector(int axis) {
  Vec3 a{0.0f};
  a[axis] = 1.0f;
  return a;
}

std::optional<RayEntry> boxEntry(Vec3 half, Vec3 origin, Vec3 direction, float maxDistance) {
  float enter = -std::numeric_limits<float>::infinity(), leave = maxDistance;
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(direction[i]) < kParallel) {
      if (std::fabs(origin[i]) > half[i]) return std::nullopt;
      continue;
    }
    const float inv = 1.0f / direction[i];
    float near = (-half[i] - origin[i]) * inv;
    float far = (half[i] - origin[i]) * inv;
    float sign = -1;  // moving up this axis, the ray enters through the face on its negative side
    if (near > far) std::swap(near, far), sign = 1;
    if (near > enter) enter = near, enterAxis = i, enterSign = sign;
    leave = std::min(leave, far);
  }
  // enter < 0: the origin lies inside (or the box lies behind it).
  if (enterAxis < 0 || enter < 0 || enter > leave) return std::nullopt;
  Vec3 normal{0.0f};
  normal[enterAxis] = enterSign;
  return RayEntry{enter, normal};
}

std::optional<RayEntry> sphereEntry(Vec3 centre, float radius, Vec3 origin, Vec3 direction, float maxDistance) {
  const Vec3 o = origin - centre;
  const float b = glm::dot(o, direction);
  const float c = glm::dot(o, o) - radius * radius;
  const float disc = b * b - c;
  if (disc < 0) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxDistance) return std::nullopt;
  return RayEntry{t, glm::normalize(o + direction * t)};
}

std::optional<RayEntry> capsuleEntry(const ShapeGeometry& s, Vec3 origin, Vec3 direction, float maxDistance) {
  const Vec3 axis = axisVector(s.axis);
  std::optional<RayEntry> best;
  auto keep = [&](std::optional<RayEntry> e) {
    if (e && (!best || e->distance < best->distance)) best = e;
  };
  keep(sphereEntry(axis * s.halfSegment, s.radius, origin, direction, maxDistance));
  keep(sphereEntry(-axis * s.halfSegment, s.radius, origin, direction, maxDistance));
  // The cylindrical side: the ray's part across the axis against a circle.
  const Vec3 o = origin - axis * glm::dot(origin, axis);
  const Vec3 d = direction - axis * glm::dot(direction, axis);
  const float a = glm::dot(d, d);
  if (a > kParallel) {
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - s.radius * s.radius;
    const float disc = b * b - a * c;
    if (disc >= 0) {
      const float t = (-b - std::sqrt(disc)) / a;
      const float along = glm::dot(origin + direction * t, axis);
      if (t >= 0 && t <= maxDistance && std::fabs(along) <= s.halfSegment)
        keep(RayEntry{t, glm::normalize(o + d * t)});
    }
  }
  return best;
}

}  // namespace

float ShapeGeometry::volume() const {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (kind) {
    case Kind::Box:
      return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
    case Kind::Sphere:
      return 4.0f / 3.0f * pi * radius * radius * radius;
    case Kind::Capsule:
      return pi * radius * radius * (2 * halfSegment + 4.0f / 3.0f * radius);
  }
  return 0;
}

bool contains(const ShapeGeometry& shape, Vec3 point) {
  switch (shape.kind) {
    case ShapeGeometry::Kind::Box:
      return std::fabs(point.x) <= shape.halfExtents.x && std::fabs(point.y) <= shape.halfExtents.y &&
             std::fabs(point.z) <= shape.halfExtents.z;
    case ShapeGeometry::Kind::Sphere:
      return glm::dot(point, point) <= shape.radius * shape.radius;
    case ShapeGeometry::Kind::Capsule: {
      const float along = std::clamp(point[shape.axis], -shape.halfSegment, shape.halfSegment);
      const Vec3 offset = point - axisVector(shape.axis) * along;
      return glm::dot(offset, offset) <= shape.radius * shape.radius;
    }
  }
  return false;
}

std::optional<RayEntry> rayEntry(const ShapeGeometry& shape, Vec3 origin, Vec3 direction, float maxDistance) {
  switch (shape.kind) {
    case ShapeGeometry::Kind::Box:
      return boxEntry(shape.halfExtents, origin, direction, maxDistance);
    case ShapeGeometry::Kind::Sphere:
      return sphereEntry(Vec3{0.0f}, shape.radius, origin, direction, maxDistance);
    case ShapeGeometry::Kind::Capsule:
      return capsuleEntry(shape, origin, direction, maxDistance);
  }
  return std::nullopt;
}

}  // namespace host::physics_internal
