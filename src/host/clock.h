#pragma once
// The game clock. Delta time and time since start are scaled by the time scale; the real frame
// time is capped at kMaxDeltaTime before scaling (a fixed step is used as given).

#include <cstdint>

namespace host {

class Clock {
 public:
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  // Step 2 of the frame: advance by a real frame time in seconds.
  void advance(float realSeconds, bool fixedStep);

  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float time() const { return static_cast<float>(time_); }
  double timeExact() const { return time_; }
  std::uint64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Frames per second that windowed runs pace to; -1 means as fast as the display allows.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // 0: no vertical sync; n: present every n-th vertical blank.
  int vSyncCount() const { return vSyncCount_; }
  void setVSyncCount(int n) { vSyncCount_ = n; }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  std::uint64_t frameCount_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
};

}  // namespace host
