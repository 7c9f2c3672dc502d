#include "host/random.h"

#include "host/engine.h"

namespace host {
namespace {
std::uint64_t splitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random& Random::instance() { return Engine::current().random(); }

void Random::seed(std::uint64_t seed) {
  for (auto& s : state_) s = splitMix(seed);
}

// xoshiro256**
std::uint64_t Random::next() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

std::int32_t Random::range(std::int32_t minInclusive, std::int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = next();
  while (r >= limit);
  return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::value01() {
  // 2^24 + 1 equally spaced values from 0 to 1 inclusive.
  constexpr std::uint32_t kSteps = 1u << 24;
  const std::uint32_t r = static_cast<std::uint32_t>(next() % (kSteps + 1));
  return static_cast<float>(r) / static_cast<float>(kSteps);
}

}  // namespace host
