#include "host/render/frame_pacer.h"

#include <algorithm>

namespace host {

double FramePacer::waitBefore(double now, int framesPerSecond) {
  if (framesPerSecond <= 0) {
    next_ = -1;
    return 0;
  }
  const double period = 1.0 / framesPerSecond;
  if (next_ < 0 || now - next_ > period) next_ = now;
  const double wait = std::max(0.0, next_ - now);
  next_ += period;
  return wait;
}

bool FramePacer::due(double now, int framesPerSecond, double earlySeconds) {
  if (framesPerSecond > 0 && next_ >= 0 && now < next_ - earlySeconds) return false;
  waitBefore(now, framesPerSecond);  // takes the slot
  return true;
}

}  // namespace host
