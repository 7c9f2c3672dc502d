#include "game/motion/transform_tweens.h"

#include <algorithm>

#include "game/motion/bezier.h"
#include "game/motion/node_queries.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/text_form.h"

namespace game::SystemFunc {
namespace {

float frameDeltaTime() { return host::Engine::current().clock().deltaTime(); }

// Unit vector along `v`, or zero when `v` is too short to have a direction.
host::Vec3 normalizedOrZero(host::Vec3 v) {
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : host::Vec3{0.0f, 0.0f, 0.0f};
}

}  // namespace

host::Sequence MovePosition(host::NodeRef target, BenchMark benchMark, float value, EaseType easeType,
                            std::vector<host::Vec3> positions) {
  host::Log::write("MovePosition(" + host::toText(target.get()) + ", " + BenchMarkText(benchMark) + ", " +
                   host::toText(value) + ", " + EaseTypeText(easeType) + ", " + host::arrayText("Vec3") + ")");
  if (!target) co_return;  // callers guarantee a target; without one there is no path to start from

  std::vector<host::Vec3> points;
  points.reserve(positions.size() + 1);
  points.push_back(target->position());
  points.insert(points.end(), positions.begin(), positions.end());
  const float stepTime = MoveDuration(benchMark, value, points);

  float time = 0.0f;
  if (IsEaseType(easeType) && RunsOverTime(stepTime)) {
    while (ActiveCheck(target) && time < stepTime) {
      target->setPosition(BezierPoint(points, *EasedFraction(easeType, time, stepTime)));
      time = time + frameDeltaTime();
      co_yield host::nextFrame;
    }
  }
  // Without positions the path's last point is the start itself.
  if (target) target->setPosition(points.back());
}

host::Sequence RotateDirection(host::NodeRef target, BenchMark benchMark, float value, EaseType easeType,
                               host::Vec3 direction) {
  host::Log::write("RotateDirection(" + host::toText(target.get()) + ", " + BenchMarkText(benchMark) + ", " +
                   host::toText(value) + ", " + EaseTypeText(easeType) + ", " + host::toText(direction) + ")");
  if (!target) co_return;

  direction = normalizedOrZero(direction);
  const host::Vec3 origin = target->forward();
  const float stepTime = TurnDuration(benchMark, value, host::angleBetween(origin, direction));

  float time = 0.0f;
  if (IsEaseType(easeType) && RunsOverTime(stepTime)) {
    while (ActiveCheck(target) && time < stepTime) {
      const float fraction = std::clamp(*EasedFraction(easeType, time, stepTime), 0.0f, 1.0f);
      // Not renormalised: the facing only takes the blend's direction.
      target->setForward(origin + (direction - origin) * fraction);
      time = time + frameDeltaTime();
      co_yield host::nextFrame;
    }
  }
  if (target) target->setForward(direction);
}

}  // namespace game::SystemFunc
