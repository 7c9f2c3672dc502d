#pragma once
// The game's one random source: each engine owns one, seeded from its configuration (`--seed`);
// with the same seed and input every run draws the same numbers. Our own distributions keep that
// true across libraries.

#include <cstdint>

namespace host {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { this->seed(seed); }
  // The running engine's source.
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
