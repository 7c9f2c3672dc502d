#include "game/motion/bezier.h"

#include <cmath>
#include <cstddef>

namespace game::SystemFunc {
namespace {

// C(n, k) in double precision: exact while the partial products stay below 2^53, within a few
// units in the last place after that, finite up to n = 1029. A 64-bit integer product overflows
// from n = 63 on.
double binomial(std::size_t n, std::size_t k) {
  double c = 1;
  for (std::size_t j = 0; j < k; ++j) c = c * static_cast<double>(n - j) / static_cast<double>(j + 1);
  return c;
}

}  // namespace

host::Vec3 BezierPoint(std::span<const host::Vec3> points, float value) {
  host::Vec3 sum{0.0f, 0.0f, 0.0f};
  if (points.empty()) return sum;
  const std::size_t degree = points.size() - 1;
  const double t = value;
  const double rest = 1.0 - t;
  for (std::size_t i = 0; i <= degree; ++i) {
    // Weights in double: a float binomial overflows from 131 points and float powers underflow
    // from about 150. pow(0, 0) is 1, as the Bernstein form needs.
    const double weight = std::pow(rest, static_cast<double>(degree - i)) * binomial(degree, i) *
                          std::pow(t, static_cast<double>(i));
    sum = sum + points[i] * static_cast<float>(weight);
  }
  return sum;
}

float BezierLength(std::span<const host::Vec3> points, std::int32_t accuracy) {
  if (accuracy <= 0) return 0.0f;
  float length = 0.0f;
  const float steps = static_cast<float>(accuracy);
  // Each step's end is the next step's start: the same parameter, so the same point to the bit.
  host::Vec3 a = BezierPoint(points, 0.0f);
  for (std::int32_t i = 0; i < accuracy; ++i) {
    const host::Vec3 b = BezierPoint(points, static_cast<float>(i + 1) / steps);
    length = length + glm::distance(a, b);
    a = b;
  }
  return length;
}

}  // namespace game::SystemFunc
