#include "game/motion/value_conversions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "host/color_parse.h"

namespace game::SystemFunc {
namespace {
constexpr std::int32_t kSecondsPerHour = 3600;
constexpr float kSecondsPerMinute = 60.0f;

// Truncation toward zero, saturating where the float lies outside the 32-bit range (a plain cast
// would be undefined there); NaN gives 0.
std::int32_t truncateToInt(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kLimit = 2147483648.0f;  // 2^31, exactly representable
  if (value >= kLimit) return std::numeric_limits<std::int32_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}
}  // namespace

host::Color ColorConvert(std::string_view str) {
  return host::parseHtmlColor(str).value_or(host::Color{0.0f, 0.0f, 0.0f, 0.0f});
}

float CalculateTime(float value) {
  const std::int32_t hours = truncateToInt(value) / kSecondsPerHour;
  // fmod keeps the sign of `value`, so negative durations read as negative hours and minutes.
  const std::int32_t minutes = truncateToInt(std::fmod(value, static_cast<float>(kSecondsPerHour)) / kSecondsPerMinute);
  return static_cast<float>(minutes) / 100.0f + static_cast<float>(hours);
}

}  // namespace game::SystemFunc
