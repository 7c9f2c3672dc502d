#pragma once
// An axis-aligned box as a centre and extents (half the size). Extents may be negative when a
// caller builds a box from a rotated size vector; min() and max() then swap on that axis, and
// encapsulate() works from those corners as they are.

#include "host/math.h"

namespace host {

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};

  Vec3 size() const { return extents * 2.0f; }
  void setSize(Vec3 size) { extents = size * 0.5f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  void setMinMax(Vec3 min, Vec3 max);

  // Grows to the smallest box holding this box's min() and max() corners and the point.
  void encapsulate(Vec3 point);
  // Grows to hold both boxes' min() and max() corners.
  void encapsulate(const Bounds& other);
};

// The world box around a local box as `toWorld` places it: the box around its eight transformed corners.
Bounds transformedBounds(const Bounds& local, const Mat4& toWorld);

}  // namespace host
