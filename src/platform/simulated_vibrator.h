#pragma once
// A stand-in vibration plug-in for phone runs and tests: it records every duration asked for.
// A device without a motor can be simulated too.

#include <vector>

#include "platform/vibrator.h"

namespace platform {

class SimulatedVibrator final : public Vibrator {
 public:
  explicit SimulatedVibrator(bool hasMotor = true) : hasMotor_(hasMotor) {}

  bool canVibrate() const override { return hasMotor_; }
  void vibrate(std::int32_t milliseconds) override { durations_.push_back(milliseconds); }

  void setHasMotor(bool hasMotor) { hasMotor_ = hasMotor; }
  // Milliseconds per call, in call order.
  const std::vector<std::int32_t>& durations() const { return durations_; }

 private:
  bool hasMotor_;
  std::vector<std::int32_t> durations_;
};

}  // namespace platform
