#pragma once
// Entrances and exits of a scene node: it grows from nothing to its scale, or shrinks to nothing
// and is switched off.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/node.h"
#include "host/sequence.h"

namespace game::SystemFunc {

enum class ObjectActivateType : std::int32_t { Scale = 0, ScaleX = 1, ScaleY = 2, ScaleZ = 3 };

inline constexpr std::array<std::string_view, 4> kObjectActivateTypeNames{"Scale", "ScaleX", "ScaleY", "ScaleZ"};
// "Scale", ...; the number for a value outside the enumeration.
std::string ObjectActivateTypeText(ObjectActivateType activateType);

// Returns a sequence that, once started, logs "ObjectActivate(Name (Node), True, Scale)", takes
// the node's local scale as `scale` (before anything is switched on) and, with `query` true,
// switches the node on. Then for pi/2 seconds of scaled game time it sets the type's components
// (all three, or only x, y or z) of the local scale to `scale` x f, the rest keeping `scale`:
//   appear     f = sin(time)       grows from zero, fast at first, easing into the full size
//   disappear  f = 1 - sin(time)   falls quickly at first, slowly at the end
// `time` runs from 0 by the frame's scaled delta time, clamped to exactly pi/2, so one more step
// follows the last animated frame: an appear sets `scale`, a disappear switches the node off and
// then sets `scale`, so a later appear grows to the right size. A node found inactive (its
// parent off, say) skips straight to that step. A type outside the enumeration ends the sequence
// after the log line, the node untouched.
host::Sequence ObjectActivate(host::NodeRef target, bool query, ObjectActivateType activateType);

}  // namespace game::SystemFunc
