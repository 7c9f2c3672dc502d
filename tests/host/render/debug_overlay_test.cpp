// The debug GUI draws over everything in runs with a window, and only in frames whose hooks draw.
#include <gtest/gtest.h>

#include "offscreen_run.h"

namespace {

// The start screen, three frames, with a fresh record; optionally the settings overlay on.
test::Screenshot startScreen(bool overlay) {
  const test::TempDir data;
  std::vector<std::string> flags = {"--screen", "540x960", "--data-dir", data.path().string()};
  if (overlay) flags.insert(flags.end(), {"--set", "GameSetting.Test.logWindow=true"});
  return test::renderOffscreen(3, flags);
}

TEST(DebugOverlay, DarkensItsBoxOverTheSceneAndLeavesTheRestAlone) {
  const test::Screenshot plain = startScreen(false);
  const test::Screenshot shown = startScreen(true);
  ASSERT_EQ(plain.rgba.size(), shown.rgba.size());
  ASSERT_FALSE(plain.rgba.empty());
  // Inside the box (the top left quarter, below its margin): the translucent black box darkens
  // what is under it, letters aside.
  int inside = 0, darker = 0;
  for (int y = 960 - 150; y < 960 - 60; ++y)
    for (int x = 60; x < 240; ++x) {
      ++inside;
      const auto a = plain.at(x, y), b = shown.at(x, y);
      if (b[0] + b[1] + b[2] + 30 < a[0] + a[1] + a[2]) ++darker;
    }
  EXPECT_GT(darker, inside / 2) << darker << " of " << inside << " pixels darker";
  // The lower half of the screen is exactly the same picture.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 540; ++x) ASSERT_EQ(plain.at(x, y), shown.at(x, y)) << "at " << x << ", " << y;
}

}  // namespace
