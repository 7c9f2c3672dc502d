#pragma once
// Reads back rotations in the terms the motions are written in.

#include <cmath>

#include "host/math.h"

namespace motion_test {

// Degrees that `now` is turned from `start` about the node's own axis `axis` (0 x, 1 y, 2 z), in
// -180..180, for a rotation about that axis alone.
inline float TurnAbout(host::Quat start, host::Quat now, int axis) {
  host::Quat relative = glm::inverse(start) * now;
  if (relative.w < 0) relative = -relative;  // the same rotation, the shorter way round
  return glm::degrees(2.0f * std::atan2(relative[axis], relative.w));
}

}  // namespace motion_test
