#pragma once
// Bezier curves in Bernstein form, on which the moves run. Single precision throughout.

#include <cstdint>
#include <span>

#include "host/math.h"

namespace game::SystemFunc {

// The point at parameter `value` of the curve whose control points are `points` (n points, degree
// n - 1). The parameter is not clamped: 0 gives the first point, 1 the last, values outside 0..1
// extrapolate. No points give (0, 0, 0); one point gives that point for every parameter.
host::Vec3 BezierPoint(std::span<const host::Vec3> points, float value);

// The curve's length measured as a polyline of `accuracy` equal steps in the parameter; both ends
// of every step are evaluated afresh (2 x accuracy curve evaluations, nothing cached). 0 for an
// accuracy of 0 or less. Meant to be called once per motion, not per frame.
float BezierLength(std::span<const host::Vec3> points, std::int32_t accuracy);

}  // namespace game::SystemFunc
