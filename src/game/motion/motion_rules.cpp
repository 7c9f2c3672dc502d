/*
 * Turns a curve and an elapsed time into a progress fraction, and a benchmark and its value into
 * seconds. The divisions here are unguarded, so a duration has to pass RunsOverTime before
 * EasedFraction divides by it.
 */
#include "game/motion/motion_rules.h"

#include <cmath>

#include "game/motion/bezier.h"
#include "host/text_form.h"

namespace game::SystemFunc {
namespace {
// pi/2 and pi rounded to float, as the curves use them.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
}  // namespace

bool IsEaseType(EaseType easeType) {
  const auto raw = static_cast<std::int32_t>(easeType);
  // The range test relies on the enumerators being contiguous from Linear to EaseInOut.
  return raw >= static_cast<std::int32_t>(EaseType::Linear) && raw <= static_cast<std::int32_t>(EaseType::EaseInOut);
}

std::string EaseTypeText(EaseType easeType) {
  return host::enumText(static_cast<std::int32_t>(easeType), {"Linear", "EaseIn", "EaseOut", "EaseInOut"});
}

std::string BenchMarkText(BenchMark benchMark) {
  return host::enumText(static_cast<std::int32_t>(benchMark), {"Time", "Speed"});
}

std::optional<float> EasedFraction(EaseType easeType, float time, float duration) {
  switch (easeType) {
    case EaseType::Linear:
      return time / duration;
    case EaseType::EaseIn:
      return std::sin(time * kHalfPi / duration);
    case EaseType::EaseOut:
      return 1.0f - std::cos(time * kHalfPi / duration);
    case EaseType::EaseInOut:
      // Halfway, at time 1 of 2, the cosine of pi/2 is about 0 and the result about 0.5.
      return (1.0f - std::cos(time * kPi / duration)) * 0.5f;
  }
  return std::nullopt;
}

// NaN fails isfinite as infinity does.
bool RunsOverTime(float duration) { return std::isfinite(duration) && duration > 0; }

float MoveDuration(BenchMark benchMark, float value, std::span<const host::Vec3> points) {
  switch (benchMark) {
    case BenchMark::Time:
      return value;
    case BenchMark::Speed:
      // A path of 10 units at speed 4 lasts 2.5 seconds.
      return BezierLength(points, kPathLengthAccuracy) / value;
  }
  return 0.0f;
}

float TurnDuration(BenchMark benchMark, float value, float angleDegrees) {
  switch (benchMark) {
    case BenchMark::Time:
      return value;
    case BenchMark::Speed:
      // Turning 90 degrees at 1.5708 radians per second lasts about one second.
      return angleDegrees / (value * kTurnDegreesPerRadian);
  }
  return 0.0f;
}

}  // namespace game::SystemFunc
