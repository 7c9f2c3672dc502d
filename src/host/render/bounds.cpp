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

}  // namespace host
