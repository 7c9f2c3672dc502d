#include "game/motion/multi_coroutine.h"

namespace game::SystemFunc {

host::Sequence MultiCoroutine(std::vector<host::Sequence> enumerators) {
  // `check`: no member reported that it is still running in the last pass; the next step ends.
  bool check = false;
  while (!check) {
    check = true;
    for (host::Sequence& member : enumerators)
      if (member.step()) check = false;
    co_yield host::nextFrame;
  }
}

}  // namespace game::SystemFunc
