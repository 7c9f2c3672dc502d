#pragma once
// The phone's vibration plug-in: one call that buzzes for a number of milliseconds, and the
// device's own answer to whether it can vibrate at all. Nothing the call returns is relied on.

#include <cstdint>

namespace platform {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual bool canVibrate() const = 0;
  virtual void vibrate(std::int32_t milliseconds) = 0;
};

}  // namespace platform
