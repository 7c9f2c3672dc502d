#include "host/render/bounds.h"

namespace host {

void Bounds::setMinMax(Vec3 min, Vec3 max) {
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::encapsulate(Vec3 point) { setMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::encapsulate(const Bounds& other) {
  encapsulate(other.center - other.extents);
  encapsulate(other.center + other.extents);
}

Bounds transformedBounds(const Bounds& local, const Mat4& toWorld) {
  // Each world axis spans the sum of the local extents' absolute projections onto it.
  const glm::mat3 linear(toWorld);
  Vec3 extents{0, 0, 0};
  for (int axis = 0; axis < 3; ++axis) extents += glm::abs(linear[axis] * local.extents[axis]);
  return Bounds{Vec3(toWorld * Vec4(local.center, 1)), extents};
}

}  // namespace host
