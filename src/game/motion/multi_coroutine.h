#pragma once
// The parallel runner: one sequence that advances several others side by side.

#include <utility>
#include <vector>

#include "host/sequence.h"

namespace game::SystemFunc {

// Returns a sequence that advances every member by exactly one step per frame, in array order
// (a later member sees what earlier ones did in the same frame). What a member asks to wait for
// is not honoured: a member that waits a second is stepped again on the next frame. Finished
// members are stepped again and report again that they finished. The runner ends one frame after
// the first pass in which no member was still running; stopping the runner stops all members
// where they are, since only the runner advances them.
//   owner.start(MultiCoroutine(Members(MovePosition(...), RotateDirection(...))));
host::Sequence MultiCoroutine(std::vector<host::Sequence> enumerators);

// Builds the member array from sequences (a braced list cannot hold move-only values).
template <class... Sequences>
std::vector<host::Sequence> Members(Sequences&&... members) {
  std::vector<host::Sequence> all;
  all.reserve(sizeof...(members));
  (all.push_back(std::forward<Sequences>(members)), ...);
  return all;
}

}  // namespace game::SystemFunc
