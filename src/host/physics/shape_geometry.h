#pragma once
// Exact geometry of the three collider shapes, in the shape's own frame (centred at the origin,
// unrotated), for the queries that must not depend on the physics library's tolerances: does a
// point lie inside, and where does a ray first enter. Lengths are in world units with the node's
// scale already applied.

#include <optional>

#include "host/math.h"

namespace host::physics_internal {

struct ShapeGeometry {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 halfExtents{0.5f};   // box
  float radius = 0.5f;      // sphere, capsule
  float halfSegment = 0.5f;  // capsule: half the distance between its two sphere centres
  int axis = 1;              // capsule: 0 X, 1 Y, 2 Z

  float volume() const;
};

// Points on the surface count as inside.
bool contains(const ShapeGeometry& shape, Vec3 point);

struct RayEntry {
  float distance;  // along the unit direction
  Vec3 normal;     // unit outward normal at the entry point
};

// Where a ray from `origin` (outside the shape) along the unit `direction` enters the shape within
// `maxDistance`; none when it misses.
std::optional<RayEntry> rayEntry(const ShapeGeometry& shape, Vec3 origin, Vec3 direction, float maxDistance);

}  // namespace host::physics_internal
