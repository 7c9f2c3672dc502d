#pragma once
// The game's one random source. Seeded once at start (`--seed`); with the same seed and input
// every run draws the same numbers. Our own distributions keep that true across libraries.

#include <cstdint>

namespace host {

class Random {
 public:
  static Random& instance();
  void seed(std::uint64_t seed);
  // Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  std::int32_t range(std::int32_t minInclusive, std::int32_t maxExclusive);
  // Float in [0, 1], both ends included.
  float value01();
  // Float in [min, max], both ends included.
  float range(float min, float max) { return min + (max - min) * value01(); }

 private:
  std::uint64_t next();
  std::uint64_t state_[4] = {};
};

}  // namespace host
