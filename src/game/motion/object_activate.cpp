/*
 * Grows a node from zero scale or shrinks it to zero along a quarter sine wave. ScaleInOut
 * captures the scale and the chosen axes, and RunEntrance calls its update each frame and its
 * restore at the end, handling the switching on and off around them.
 */
#include "game/motion/object_activate.h"

#include <array>
#include <cmath>
#include <optional>

#include "game/motion/motion_runs.h"

namespace game::SystemFunc {
namespace {

using namespace motion_runs;

struct ScaleInOut {
  host::Vec3 scale;
  std::array<bool, 3> animated;  // the components that the type scales; the others keep `scale`

  static std::string Text(ObjectActivateType type) { return ObjectActivateTypeText(type); }

  static std::optional<ScaleInOut> Begin(host::Node& node, ObjectActivateType type) {
    switch (type) {
      case ObjectActivateType::Scale:
        return ScaleInOut{node.localScale(), {true, true, true}};
      case ObjectActivateType::ScaleX:
        return ScaleInOut{node.localScale(), {true, false, false}};
      case ObjectActivateType::ScaleY:
        return ScaleInOut{node.localScale(), {false, true, false}};
      case ObjectActivateType::ScaleZ:
        return ScaleInOut{node.localScale(), {false, false, true}};
    }
    // With no motion, RunEntrance ends before it touches the node's active flag.
    return std::nullopt;
  }

  // The clock serves directly as the sine's angle, which reaches 1 at pi/2.
  float duration() const { return kHalfPi; }

  void update(host::Node& node, bool query, float time) const {
    const float f = query ? std::sin(time) : 1.0f - std::sin(time);
    // Starts from the captured scale so factors never compound: ScaleY on (2, 4, 2) with f 0.5
    // writes (2, 2, 2).
    host::Vec3 s = scale;
    for (int axis = 0; axis < 3; ++axis)
      if (animated[axis]) s[axis] = scale[axis] * f;
    node.setLocalScale(s);
  }

  // For a disappearing node this runs after the switch-off, so the jump back to full size happens
  // while it is inactive.
  void restore(host::Node& node) const { node.setLocalScale(scale); }
};

}  // namespace

std::string ObjectActivateTypeText(ObjectActivateType activateType) {
  return TypeText(activateType, kObjectActivateTypeNames);
}

host::Sequence ObjectActivate(host::NodeRef target, bool query, ObjectActivateType activateType) {
  return RunEntrance<ScaleInOut>("ObjectActivate", target, query, activateType);
}

}  // namespace game::SystemFunc
