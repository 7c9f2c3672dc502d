#include <gtest/gtest.h>

#include "host/render/frame_pacer.h"

namespace {

TEST(FramePacer, SpacesFramesOnAGridAndDoesNotRushToCatchUp) {
  host::FramePacer pacer;
  constexpr double period = 1.0 / 50;
  EXPECT_DOUBLE_EQ(pacer.waitBefore(10.0, 50), 0);                     // the first frame sets the grid
  EXPECT_NEAR(pacer.waitBefore(10.005, 50), period - 0.005, 1e-9);     // early: wait for the slot
  EXPECT_NEAR(pacer.waitBefore(10.0 + 2 * period, 50), 0, 1e-9);       // right on time
  // Late by less than a period: no wait, and the grid holds, so the next frame waits a little more.
  EXPECT_DOUBLE_EQ(pacer.waitBefore(10.0 + 3.5 * period, 50), 0);
  EXPECT_NEAR(pacer.waitBefore(10.0 + 3.6 * period, 50), 0.4 * period, 1e-9);
  // Late by more than a period (a stall): the grid restarts there instead of racing through frames.
  EXPECT_DOUBLE_EQ(pacer.waitBefore(20.0, 50), 0);
  EXPECT_NEAR(pacer.waitBefore(20.001, 50), period - 0.001, 1e-9);
}

TEST(FramePacer, NoTargetMeansNoWaitAndForgetsTheGrid) {
  host::FramePacer pacer;
  pacer.waitBefore(1.0, 30);
  EXPECT_DOUBLE_EQ(pacer.waitBefore(1.001, -1), 0);
  EXPECT_DOUBLE_EQ(pacer.waitBefore(1.002, 0), 0);
  EXPECT_DOUBLE_EQ(pacer.waitBefore(1.003, 30), 0) << "a new target starts a new grid";
}

TEST(FramePacer, RefreshDrivenLoopRunsAtTheTargetRate) {
  struct Case {
    double refreshHz;
    int target;
    int framesPerSecond;  // what one second of refreshes should run
  };
  for (const Case c : {Case{60, 30, 30}, Case{60, 60, 60}, Case{120, 30, 30}, Case{144, 30, 30},
                       Case{144, 60, 60}, Case{60, 0, 60}, Case{60, -1, 60}, Case{50, 60, 50}}) {
    host::FramePacer pacer;
    int frames = 0;
    const int refreshes = static_cast<int>(c.refreshHz);
    for (int i = 0; i < refreshes; ++i) {
      const double jitter = (i % 3 - 1) * 0.001;  // refreshes come up to 1 ms early or late
      frames += pacer.due(100.0 + i / c.refreshHz + jitter, c.target, 0.004) ? 1 : 0;
    }
    EXPECT_NEAR(frames, c.framesPerSecond, 1) << c.refreshHz << " Hz, target " << c.target;
  }
}

}  // namespace
