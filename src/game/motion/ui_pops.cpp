#include "game/motion/ui_pops.h"

#include <algorithm>
#include <cmath>

#include "game/motion/motion_runs.h"

namespace game::SystemFunc {
namespace {

using motion_runs::FrameDeltaTime;
using motion_runs::kPi;

// Runs `scaleAt(u)` for u from 0 to 1 over `seconds`, then writes the rest scale.
template <class ScaleAt>
host::Sequence scaleOver(host::NodeRef target, float seconds, ScaleAt scaleAt) {
  for (float time = 0; target && time < seconds; time += FrameDeltaTime()) {
    target->setLocalScale(scaleAt(time / seconds));
    co_yield host::nextFrame;
  }
  if (target) target->setLocalScale(host::Vec3(1));
}

}  // namespace

float PopInCurve(float u) {
  // Back-out easing: c sets the overshoot, about 10% at u = 0.6.
  constexpr float c = 1.70158f;
  const float v = std::clamp(u, 0.0f, 1.0f) - 1;
  return 1 + (c + 1) * v * v * v + c * v * v;
}

float PunchCurve(float u) {
  // One and a half swings of a damped spring: the kick, a smaller swing back, rest.
  const float w = std::clamp(u, 0.0f, 1.0f);
  return std::cos(w * 3 * kPi) * (1 - w) * (1 - w);
}

host::Sequence PopIn(host::NodeRef target, float seconds) {
  if (target) target->setActive(true);
  return scaleOver(target, seconds, [](float u) { return host::Vec3(PopInCurve(u)); });
}

host::Sequence Punch(host::NodeRef target, host::Vec3 amount, float seconds) {
  return scaleOver(target, seconds, [amount](float u) { return host::Vec3(1) + amount * PunchCurve(u); });
}

}  // namespace game::SystemFunc
