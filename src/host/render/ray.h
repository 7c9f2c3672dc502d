#pragma once
// A half line in world space: where it starts and the unit direction it points along.

#include "host/math.h"

namespace host {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace host
