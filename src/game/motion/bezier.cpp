#include "game/motion/bezier.h"

#include <cmath>
#include <cstddef>

namespace game::SystemFunc {
namespace {

// C(n, k) as an exact integer: every partial product C(n, j) * (n - j) stays below 2^64 for the
// degrees a designer draws (n up to about 60), so the division is exact.
std::uint64_t binomial(std::size_t n, std::size_t k) {
  std::uint64_t c = 1;
  for (std::size_t j = 0; j < k; ++j) c = c * (n - j) / (j + 1);
  return c;
}

}  // namespace

host::Vec3 BezierPoint(std::span<const host::Vec3> points, float value) {
  host::Vec3 sum{0.0f, 0.0f, 0.0f};
  if (points.empty()) return sum;
  const std::size_t degree = points.size() - 1;
  const float rest = 1.0f - value;
  for (std::size_t i = 0; i <= degree; ++i) {
    // powf keeps the powers in single precision; powf(0, 0) is 1, as the Bernstein form needs.
    const float weight = (std::pow(rest, static_cast<float>(degree - i)) * static_cast<float>(binomial(degree, i))) *
                         std::pow(value, static_cast<float>(i));
    sum = sum + points[i] * weight;
  }
  return sum;
}

float BezierLength(std::span<const host::Vec3> points, std::int32_t accuracy) {
  float length = 0.0f;
  const float steps = static_cast<float>(accuracy);
  for (std::int32_t i = 0; i < accuracy; ++i) {
    const host::Vec3 a = BezierPoint(points, static_cast<float>(i) / steps);
    const host::Vec3 b = BezierPoint(points, static_cast<float>(i + 1) / steps);
    length = length + glm::distance(a, b);
  }
  return length;
}

}  // namespace game::SystemFunc
