#pragma once
// A desktop machine has no vibration motor.

#include "platform/vibrator.h"

namespace platform {

class DesktopVibrator final : public Vibrator {
 public:
  bool canVibrate() const override { return false; }
  void vibrate(std::int32_t) override {}
};

}  // namespace platform
