#pragma once
// How the idle and entrance motions of scene and UI nodes run, frame by frame. Private to the
// motion library: ObjectStandby, UiStandby, ObjectActivate and UiActivate each supply a Motion
// (what it captures, writes each frame and puts back) and reuse one of the two runs below.
//
// Both runs do everything inside the sequence's steps: the first step writes the log line, selects
// the type, captures the start values and performs the first update without waiting.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/motion/node_queries.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/node.h"
#include "host/sequence.h"
#include "host/text_form.h"

namespace game::SystemFunc::motion_runs {

// Single-precision pi and its multiples as the motions' arithmetic uses them.
inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kFourPi = 12.566371f;

// Scaled duration of the last frame, in seconds.
inline float FrameDeltaTime() { return host::Engine::current().clock().deltaTime(); }
// Scaled game time since start, in seconds: one value throughout a frame, still at time scale 0.
inline float GameTime() { return host::Engine::current().clock().time(); }

// The name of an enumeration value from its names in value order; its number outside them.
template <class Enum, std::size_t N>
std::string TypeText(Enum value, const std::array<std::string_view, N>& names) {
  const auto raw = static_cast<std::int32_t>(value);
  if (raw >= 0 && static_cast<std::size_t>(raw) < N) return std::string(names[static_cast<std::size_t>(raw)]);
  return std::to_string(raw);
}

// An idle motion runs until the first update that finds its target inactive or gone, then puts
// back what it changed. Motion provides:
//   static std::optional<Motion> Begin(host::Node&, Type)   captures; none for a type outside the enumeration
//   static std::string Text(Type)                            the type as the log line writes it
//   void update(host::Node&)                                 one frame's write
//   void end(host::Node&)                                    the end step
// Logs "Operation(Name (Node), Type)".
template <class Motion, class Type>
host::Sequence RunIdle(std::string_view operation, host::NodeRef target, Type type) {
  host::Log::write(std::string(operation) + "(" + host::toText(target.get()) + ", " + Motion::Text(type) + ")");
  if (!target) co_return;
  std::optional<Motion> motion = Motion::Begin(*target, type);
  if (!motion) co_return;
  while (ActiveCheck(target)) {
    motion->update(*target);
    co_yield host::nextFrame;
  }
  // A target destroyed on the way has nothing left to restore.
  if (target) motion->end(*target);
}

// An entrance (`query` true: switched on, then animated into its rest state) or an exit (animated
// away, then switched off). The clock runs from 0 and is clamped to exactly the motion's duration,
// so the last animated frame is followed by one more step that writes back the captured start
// value; an inactive or vanished target ends the animation early. Motion provides:
//   static std::optional<Motion> Begin(host::Node&, Type)   captures, before the switch-on; none to end at once
//   static std::string Text(Type)
//   float duration() const                                   seconds of scaled game time
//   void update(host::Node&, bool query, float time)         the frame's write at clock `time`
//   void restore(host::Node&)                                writes back the captured start value
// Logs "Operation(Name (Node), True, Type)".
template <class Motion, class Type>
host::Sequence RunEntrance(std::string_view operation, host::NodeRef target, bool query, Type type) {
  host::Log::write(std::string(operation) + "(" + host::toText(target.get()) + ", " + host::toText(query) + ", " +
                   Motion::Text(type) + ")");
  if (!target) co_return;
  std::optional<Motion> motion = Motion::Begin(*target, type);
  if (!motion) co_return;
  if (query) target->setActive(true);
  const float duration = motion->duration();
  float time = 0.0f;
  while (ActiveCheck(target) && time < duration) {
    motion->update(*target, query, time);
    time = std::min(time + FrameDeltaTime(), duration);
    co_yield host::nextFrame;
  }
  if (!target) co_return;
  if (!query) target->setActive(false);
  motion->restore(*target);
}

}  // namespace game::SystemFunc::motion_runs
