#pragma once
// Spaces frame starts 1/fps apart on a steady clock. A frame that runs late is not made up for
// by rushing the following ones more than one period: once behind by a whole period, the grid
// restarts at the late frame.

namespace host {

class FramePacer {
 public:
  // Seconds to wait at `now` (steady-clock seconds) before the frame may be shown; 0 without a
  // target (framesPerSecond <= 0) or when already late.
  double waitBefore(double now, int framesPerSecond);
  // For loops that cannot wait (the browser calls once per display refresh): whether a frame
  // may start at `now`, up to `earlySeconds` before its slot, since refreshes jitter around the
  // grid. A frame that is not due leaves the grid alone; without a target every call is due.
  bool due(double now, int framesPerSecond, double earlySeconds);

 private:
  double next_ = -1;  // when the next frame is due; negative: no grid yet
};

}  // namespace host
