#pragma once
// Moves and turns of a scene node. Each returns a new sequence that does nothing until the caller
// starts it (or hands it to MultiCoroutine); the first step runs inside the start, writes the log
// line and does the first frame's work; every step waits one frame. The motion reads the scaled
// delta time of each frame and ends early, with its end state applied, once the target is no
// longer active in the hierarchy; a target destroyed on the way is left alone. A stopped sequence
// leaves the node as its last step left it.

#include <vector>

#include "game/motion/motion_rules.h"
#include "host/node.h"
#include "host/sequence.h"

namespace game::SystemFunc {

// Moves `target` along the Bezier curve that starts at its world position and runs through
// `positions` (world positions, at least one). `value` is seconds (Time) or world units per second
// along the path (Speed). The first step sets the curve's start, so the node first moves on the
// second frame; the last step sets exactly the last of `positions`. An EaseType or BenchMark
// outside its enumeration, or a duration of 0 or less, jumps to the end in the first step.
// Logs "MovePosition(Name (Node), Speed, 30, EaseIn, Vec3[])".
host::Sequence MovePosition(host::NodeRef target, BenchMark benchMark, float value, EaseType easeType,
                            std::vector<host::Vec3> positions);

// Turns `target` until its forward axis points along `direction` (world; normalised here, a length
// of 0.00001 or less counting as zero), by a straight-line blend of the two facings with world up
// as up. `value` is seconds (Time) or radians per second (Speed). The last step sets exactly
// `direction`. Out-of-range enumerations and durations of 0 or less jump to the end at once.
// Logs "RotateDirection(Name (Node), Time, 0.5, Linear, (0.0, -1.0, 0.0))", direction as passed.
host::Sequence RotateDirection(host::NodeRef target, BenchMark benchMark, float value, EaseType easeType,
                               host::Vec3 direction);

}  // namespace game::SystemFunc
