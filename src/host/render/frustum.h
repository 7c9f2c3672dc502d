#pragma once
// The six planes of a camera's view volume, taken from its view-projection matrix, for telling
// whether a world box can show on the screen at all.

#include <array>

#include "host/math.h"
#include "host/render/bounds.h"

namespace host {

class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);

  // False only when the box lies wholly outside one plane; a box near a corner of the volume may
  // pass without showing, which costs a draw and nothing else.
  bool mayShow(const Bounds& box) const;

 private:
  std::array<Vec4, 6> planes_;  // xyz inward normal, w offset: inside where dot(xyz, p) + w >= 0
};

}  // namespace host
