#pragma once
// The two rules shared by the moves and turns: how an EaseType turns elapsed time into an eased
// fraction, and how a BenchMark turns a move's or turn's `value` into a duration.
// All arithmetic is single precision, in the order written here: the results are pinned to the bit.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/math.h"

namespace game::SystemFunc {

// The curve of a motion's progress. Values outside the four are possible (scene data, casts) and
// make a motion jump to its end state.
enum class EaseType : std::int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };

// Whether a motion's `value` is a duration in seconds (Time) or a speed (Speed: world units per
// second for a move, radians per second for a turn).
enum class BenchMark : std::int32_t { Time = 0, Speed = 1 };

// Whether the value is one of the four curves.
bool IsEaseType(EaseType easeType);

// "Linear", "EaseIn", ...; the number for a value outside the enumeration.
std::string EaseTypeText(EaseType easeType);
// "Time", "Speed"; the number for a value outside the enumeration.
std::string BenchMarkText(BenchMark benchMark);

// The fraction 0..1 of a motion `time` seconds into a motion of `duration` seconds, for
// time < duration:
//   Linear     t / d
//   EaseIn     sin(t * pi/2 / d)          fast start, slows to rest
//   EaseOut    1 - cos(t * pi/2 / d)      starts from rest, speeds up
//   EaseInOut  (1 - cos(t * pi / d)) / 2
// The product is formed before the division. None for an EaseType outside the enumeration.
std::optional<float> EasedFraction(EaseType easeType, float time, float duration);

// Seconds a move along the Bezier path `points` lasts: Time -> value; Speed -> path length
// (BezierLength at accuracy 100) / value; any other BenchMark -> 0 (jump to the end).
float MoveDuration(BenchMark benchMark, float value, std::span<const host::Vec3> points);
// Seconds a turn by `angleDegrees` (0..180) lasts: Time -> value; Speed -> angle / (value in
// radians per second x 57.2957764 degrees per radian); any other BenchMark -> 0.
float TurnDuration(BenchMark benchMark, float value, float angleDegrees);

// Whether a motion of `duration` seconds runs over frames. Zero, negative and non-finite durations
// (a Speed of 0 gives an infinite one, 0 / 0 none at all) jump to the end state in the first step
// instead: an infinite one would never end, and spreading a change over zero seconds gives NaN.
bool RunsOverTime(float duration);

// Degrees per radian as the turns use it: the float with bits 0x42652EE0, one step below the float
// nearest 180/pi. Turn durations depend on this exact value.
inline constexpr float kTurnDegreesPerRadian = 57.2957764f;
// How many polyline steps a move measures its path with.
inline constexpr std::int32_t kPathLengthAccuracy = 100;

}  // namespace game::SystemFunc
