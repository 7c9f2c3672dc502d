#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/perlin_noise.h"

namespace {

// Samples a grid that does not line up with the lattice (on lattice points the noise is 0.5).
template <class F>
void forSamples(F&& f) {
  for (int i = 0; i < 400; ++i)
    for (int j = 0; j < 400; ++j) f(0.0731f + 0.173f * static_cast<float>(i), 3.31f + 0.119f * static_cast<float>(j));
}

TEST(PerlinNoise, StaysWithinZeroToOneAroundAMeanOfOneHalfAndUsesTheRange) {
  double sum = 0;
  float lo = 1, hi = 0;
  int count = 0;
  forSamples([&](float x, float y) {
    const float v = host::perlinNoise(x, y);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    ++count;
  });
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_NEAR(sum / count, 0.5, 0.02);
  // Not a flat line: a shake driven by it must actually move.
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
}

TEST(PerlinNoise, IsSmoothSmallStepsGiveSmallChanges) {
  // Gradients are at most sqrt 2 per unit before scaling by one half, and the fade keeps the
  // slope bounded, so a step of h changes the value by well under 2h.
  constexpr float h = 1e-3f;
  float largest = 0;
  forSamples([&](float x, float y) {
    const float v = host::perlinNoise(x, y);
    largest = std::max({largest, std::abs(host::perlinNoise(x + h, y) - v), std::abs(host::perlinNoise(x, y + h) - v)});
  });
  EXPECT_LT(largest, 2 * h);
  EXPECT_GT(largest, 0.0f);
}

TEST(PerlinNoise, GivesEachSeedRowATrackOfItsOwnAndRepeatsExactly) {
  // The camera shake reads N(15 t, seed) per axis: different seeds must give different tracks.
  int differing = 0;
  for (int i = 0; i < 100; ++i) {
    const float t = 0.37f * static_cast<float>(i);
    if (std::abs(host::perlinNoise(t, 17.3f) - host::perlinNoise(t, 201.6f)) > 0.05f) ++differing;
    EXPECT_EQ(host::perlinNoise(t, 17.3f), host::perlinNoise(t, 17.3f));
  }
  EXPECT_GT(differing, 50);
  EXPECT_FLOAT_EQ(host::perlinNoise(3, 7), 0.5f);
  EXPECT_FLOAT_EQ(host::perlinNoise(2.25f, 9.5f), host::perlinNoise(2.25f + 256, 9.5f - 256));
}

}  // namespace
