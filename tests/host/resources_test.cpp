// Sprites by path: a good one loads once and is shared; a missing, broken or non-file one is one
// error line for the whole run, however often the game asks for it. Parsed files shared by engines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/engine.h"
#include "host/log.h"
#include "host/parsed_file_cache.h"
#include "host/render/screenshot.h"
#include "host/resources.h"
#include "host/scene_data_error.h"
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

// Engines handed one cache (a balance worker's games) parse a scene or template file once, however
// the file changes after; an engine without it reads the file afresh. A file that failed is not kept:
// it is read again by the next engine that asks.
TEST(ParsedFiles, EnginesSharingTheCacheParseEachGoodFileOnce) {
  test::TempDir assets;
  assets.write("Scenes/S.json", R"({"nodes": [{"template": "Object/T"}]})");
  assets.write("Object/T.json", R"({"name": "First")");
  const auto cache = std::make_shared<host::ParsedFileCache>();
  auto rootName = [&](bool shared) {
    host::EngineConfig config = test::HeadlessEngine::config(0.1f, assets.path());
    if (shared) config.parsedFiles = cache;
    host::Engine engine(config);
    engine.loadScene("S");
    return engine.scene().roots().at(0)->name();
  };
  EXPECT_THROW(rootName(true), host::SceneDataError);
  assets.write("Object/T.json", R"({"name": "First"})");
  EXPECT_EQ(rootName(true), "First");
  assets.write("Object/T.json", R"({"name": "Second"})");
  EXPECT_EQ(rootName(true), "First");
  EXPECT_EQ(rootName(false), "Second");
}

}  // namespace
