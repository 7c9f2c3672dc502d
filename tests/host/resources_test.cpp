// Sprites by path: a good one loads once and is shared; a missing, broken or non-file one is one
// error line for the whole run, however often the game asks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/log.h"
#include "host/render/screenshot.h"
#include "host/resources.h"
#include "test_support.h"

namespace {

TEST(Sprites, AFailedSpriteIsOneErrorLineAndStaysFailed) {
  test::HeadlessEngine run;
  host::LogCapture log;
  run.assets.write("Image/broken.png", "not a PNG");
  host::writePngBottomUp(run.assets.path() / "Image/good.png", 2, 1, std::vector<std::uint8_t>(8, 255));
  std::filesystem::create_directories(run.assets.path() / "Image/folder.png");
  host::Resources& resources = run.engine.resources();
  for (int use = 0; use < 3; ++use) {
    for (const char* bad : {"Image/missing", "Image/broken", "Image/folder"}) EXPECT_FALSE(resources.loadSprite(bad)) << bad;
    const auto good = resources.loadSprite("Image/good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->width, 2);
  }
  const std::string root = run.assets.path().string();
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0], "sprite \"Image/missing\": cannot read " + root + "/Image/missing.png (no such file)");
  EXPECT_NE(log.lines()[1].find("sprite \"Image/broken\": " + root + "/Image/broken.png is not a readable PNG"),
            std::string::npos);
  EXPECT_EQ(log.lines()[2], "sprite \"Image/folder\": cannot read " + root +
                                "/Image/folder.png (it is a folder, not a regular file)");
}

}  // namespace
