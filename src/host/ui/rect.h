#pragma once
// An axis-aligned rectangle, min corner and max corner. UI code uses it in two spaces: a node's
// local units (origin at the node's pivot) and screen pixels (origin bottom left, y up).

#include "host/math.h"

namespace host {

struct Rect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};

  static Rect fromPositionSize(Vec2 position, Vec2 size) { return Rect{position, position + size}; }
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Edges count as inside, so a press exactly on a border between two controls hits the later one.
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace host
