#include "host/perlin_noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace host {
namespace {

// A fixed permutation of 0..255 made by a seeded shuffle, doubled so that lattice lookups never wrap.
std::array<std::uint8_t, 512> makePermutation() {
  std::array<std::uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
  std::uint32_t state = 0x9E3779B9u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;  // a plain LCG: the table only has to be fixed, not random
    std::swap(p[i], p[(state >> 8) % static_cast<std::uint32_t>(i + 1)]);
  }
  std::array<std::uint8_t, 512> doubled{};
  for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
  return doubled;
}

const std::array<std::uint8_t, 512> kPermutation = makePermutation();

// Quintic fade: zero first and second derivatives at 0 and 1, so cells join without creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset with one of eight unit-ish gradient directions.
float gradient(std::uint8_t hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

// With these gradients (diagonals of length sqrt 2, and the axes) the raw noise stays within
// about -1..1, so half of it around 0.5 lies in 0..1; the clamp only catches rounding at the ends.
constexpr float kScale = 0.5f;

}  // namespace

float perlinNoise(float x, float y) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int xi = static_cast<int>(static_cast<std::int64_t>(fx) & 255);
  const int yi = static_cast<int>(static_cast<std::int64_t>(fy) & 255);
  const float dx = x - fx, dy = y - fy;
  const float u = fade(dx), v = fade(dy);

  const auto& p = kPermutation;
  const std::uint8_t aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
  const std::uint8_t ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];

  const float bottom = std::lerp(gradient(aa, dx, dy), gradient(ba, dx - 1, dy), u);
  const float top = std::lerp(gradient(ab, dx, dy - 1), gradient(bb, dx - 1, dy - 1), u);
  const float raw = std::lerp(bottom, top, v);
  return std::clamp(0.5f + raw * kScale, 0.0f, 1.0f);
}

}  // namespace host
