#include "host/clock.h"

#include <algorithm>
#include <cmath>

namespace host {

void Clock::advance(float realSeconds, bool fixedStep) {
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  const float frame = fixedStep ? realSeconds : std::min(realSeconds, kMaxDeltaTime);
  unscaledDeltaTime_ = frame;
  deltaTime_ = frame * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace host
