#include "host/render/frustum.h"

namespace host {

Frustum::Frustum(const Mat4& m) {
  // A clip-space point is inside where -w <= x, y, z <= w; each bound is a plane in world space.
  const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Frustum::mayShow(const Bounds& box) const {
  const Vec3 extents = glm::abs(box.extents);
  for (const Vec4& plane : planes_) {
    const Vec3 normal(plane);
    if (glm::dot(normal, box.center) + glm::dot(glm::abs(normal), extents) + plane.w < 0) return false;
  }
  return true;
}

}  // namespace host
