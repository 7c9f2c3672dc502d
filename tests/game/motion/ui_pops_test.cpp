// The pop-in and the punch: they overshoot or swing past rest as a player should see, and end on
// the rest scale exactly, also when several overlap on one node.
#include <gtest/gtest.h>

#include "game/motion/ui_pops.h"
#include "motion_fixture.h"

namespace {

using host::Vec3;

TEST(UiPops, PopInSwitchesOnOvershootsALittleAndRestsAtOne) {
  motion_test::MotionFixture m{1.0f / 60};
  host::Node& panel = m.node("Panel");
  panel.setActive(false);
  m.owner.start(game::SystemFunc::PopIn(&panel, 0.35f));
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_LT(panel.localScale().x, 0.05f) << "starts from nothing";
  float largest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    m.frame();
    largest = std::max(largest, panel.localScale().x);
  }
  EXPECT_GT(largest, 1.05f);
  EXPECT_LT(largest, 1.15f);
  EXPECT_EQ(panel.localScale(), Vec3(1));
}

TEST(UiPops, OverlappingPunchesEndOnTheRestScale) {
  motion_test::MotionFixture m{1.0f / 60};
  host::Node& counter = m.node("Money");
  float largest = 0, smallest = 2;
  for (int coin = 0; coin < 5; ++coin) {  // five coins 0.06 s apart, each 0.25 s long
    m.owner.start(game::SystemFunc::Punch(&counter, {0.3f, 0.3f, 0}, 0.25f));
    for (int frame = 0; frame < 4; ++frame) {
      m.frame();
      largest = std::max(largest, counter.localScale().x);
      smallest = std::min(smallest, counter.localScale().x);
    }
  }
  EXPECT_GT(largest, 1.2f);
  EXPECT_LT(smallest, 1.0f) << "it swings back past rest";
  EXPECT_EQ(counter.localScale().z, 1) << "an axis without an amount keeps still";
  for (int frame = 0; frame < 20; ++frame) m.frame();
  EXPECT_EQ(counter.localScale(), Vec3(1));
}

}  // namespace
