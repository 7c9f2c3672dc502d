// The command line: flags into options, and the process's exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "test_support.h"

namespace {

TEST(CommandLine, HeadlessDefaultsAndFlags) {
  const app::RunOptions o = app::parseCommandLine(
      {"--headless", "--frames", "10", "--seed", "7", "--set", "GameSetting.Test.logWindow=true", "--log-frames"});
  EXPECT_EQ(o.engine.mode, host::RunMode::Headless);
  EXPECT_EQ(o.frames, 10u);
  EXPECT_FLOAT_EQ(*o.engine.fixedDelta, 1.0f / 30.0f);
  EXPECT_EQ(o.engine.screenWidth, 1080);
  EXPECT_EQ(o.engine.seed, 7u);
  ASSERT_EQ(o.engine.overrides.size(), 1u);
  EXPECT_EQ(o.engine.overrides[0].type, "GameSetting");
  EXPECT_EQ(o.engine.overrides[0].field, "Test.logWindow");
  EXPECT_TRUE(o.log && o.logFrames);
  EXPECT_EQ(o.engine.safeArea, host::SafeAreaInsets{});
  const app::RunOptions w = app::parseCommandLine({"--screen", "720x1280", "--dt", "0.02", "--safe-area", "88,0,34.5,12"});
  EXPECT_EQ(w.engine.mode, host::RunMode::Windowed);
  EXPECT_EQ(w.engine.screenHeight, 1280);
  EXPECT_FLOAT_EQ(*w.engine.fixedDelta, 0.02f);
  EXPECT_EQ(w.engine.safeArea, (host::SafeAreaInsets{.top = 88, .right = 0, .bottom = 34.5f, .left = 12}));
}

TEST(CommandLine, BadFlagsAndValuesAreNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown flag \"--bogus\""},
      {{"--frames"}, "--frames: missing value"},
      {{"--frames", "ten"}, "--frames: \"ten\" is not a valid number"},
      {{"--dt", "0"}, "--dt: the frame time must be above 0 seconds"},
      {{"--screen", "1080"}, "--screen: \"1080\" is not of the form WxH"},
      {{"--safe-area", "10,0,20"}, "--safe-area: \"10,0,20\" is not of the form TOP,RIGHT,BOTTOM,LEFT"},
      {{"--safe-area", "1,2,3,4,5"}, "--safe-area: \"1,2,3,4,5\" is not of the form TOP,RIGHT,BOTTOM,LEFT"},
      {{"--safe-area", "1,,3,4"}, "--safe-area: \"\" is not a valid number"},
      {{"--safe-area", "0,0,-5,0"}, "--safe-area: each inset must be 0 to 4096 pixels"},
      {{"--screen", "0x5"}, "--screen: width and height must be 1 to 4096 pixels"},
      {{"--screen", "16384x16384"}, "--screen: width and height must be 1 to 4096 pixels"},
      {{"--input", ""}, "--input: empty file name"},
      {{"--platform", std::string(1000, 'w') + "\x1b[2J"},
       "--platform: \"" + std::string(80, 'w') + "...\" (1004 bytes) is not one of desktop, android, iphone"},
      {{"--set", "speed=2"}, "--set: \"speed=2\" is not of the form Type.field=value"},
      {{"--platform", "windows"}, "--platform: \"windows\" is not one of desktop, android, iphone"},
      {{"--scene", "../x"}, "--scene: \"../x\" is not a scene name under assets/Scenes/"},
      {{"--balance", "0"}, "--balance: \"0\" is not a level or a range of levels such as 1-10"},
      {{"--balance", "5-3"}, "--balance: \"5-3\" is not a level or a range of levels such as 1-10"},
      {{"--balance", "1-x"}, "--balance: \"1-x\" is not a level or a range of levels such as 1-10"},
      {{"--balance", "1-10", "--players", "5"}, "--balance: needs --players N and --out DIR"},
      {{"--balance", "1", "--players", "0"}, "--players: from 1 to 1000000 games per level"},
      {{"--players", "5", "--out", "d"}, "--players, --out, --jobs, --frame-budget, --game-timeout and --resume: only with --balance"},
      {{"--balance", "1", "--players", "2", "--out", "d", "--skill", "wizard"},
       "--skill: \"wizard\" is not one of novice, casual, expert or perfect"},
      {{"--dt", "1/0"}, "--dt: the frame time must be above 0 seconds"},
      {{"--dt", "1/sixty"}, "--dt: \"sixty\" is not a valid number"},
      {{"--skill", "casual"},
       "--skill, --reaction-median, --reaction-spread, --hold-through, --continue: only with --autoplay or --balance"},
      {{"--autoplay", "--reaction-median", "0.3"},
       "--reaction-median, --reaction-spread, --hold-through: the perfect player has none; choose --skill novice, casual or expert"},
      {{"--autoplay", "--skill", "casual", "--hold-through", "1.5"}, "--hold-through: \"1.5\" is not a chance from 0 to 1"},
      {{"--autoplay", "--skill", "casual", "--reaction-median", "0"}, "--reaction-median: \"0\" is not within 0.01 to 5 seconds"},
      {{"--autoplay", "--continue", "sometimes"}, "--continue: \"sometimes\" is not one of always, once, never"}};
  for (const auto& [args, message] : cases) {
    try {
      app::parseCommandLine(args);
      ADD_FAILURE() << "no error for " << args[0];
    } catch (const app::CommandLineError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

// The README's flag table lists the flags of the parser's table, in its order, with its help lines.
TEST(CommandLine, ReadmeFlagTableMatchesTheUsageText) {
  std::ifstream readme(SUSHI_SOURCE_DIR "/README.md");
  std::vector<std::string> documented;
  bool inFlags = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("## ")) inFlags = line == "## Flags";
    if (inFlags && line.starts_with("| `")) documented.push_back(line);
  }
  std::vector<std::string> expected;
  for (const app::Flag& flag : app::flagTable()) {
    std::string usage(flag.name);
    if (!flag.argument.empty()) usage += " " + std::string(flag.argument);
    expected.push_back("| `" + usage + "` | " + std::string(flag.help) + " |");
    EXPECT_NE(app::usageText().find("  " + usage + " "), std::string::npos) << usage;
  }
  EXPECT_EQ(documented, expected);
}

int runSushi(const std::string& args) {
  const int status = std::system((std::string(SUSHI_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, BalanceFlagsMakeAPlayerModelAndARun) {
  const app::RunOptions o = app::parseCommandLine({"--balance", "3-7", "--players", "40", "--skill", "novice", "--out", "d",
                                                   "--reaction-spread", "0.4", "--continue", "never", "--jobs", "2",
                                                   "--dt", "1/60", "--hold-through", "0.25"});
  ASSERT_TRUE(o.balance);
  EXPECT_EQ(o.balance->firstLevel, 3);
  EXPECT_EQ(o.balance->lastLevel, 7);
  EXPECT_EQ(o.balance->players, 40);
  EXPECT_EQ(o.balance->jobs, 2);
  EXPECT_EQ(o.engine.mode, host::RunMode::Headless);
  EXPECT_FLOAT_EQ(*o.engine.fixedDelta, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(o.player.holdThroughChance, 0.25f);
  EXPECT_EQ(o.player.skill, "novice");
  EXPECT_FALSE(o.player.perfect);
  EXPECT_FLOAT_EQ(o.player.reactionSpread, 0.4f);
  EXPECT_FLOAT_EQ(o.player.reactionMedian, game::playerModelNamed("novice")->reactionMedian);
  EXPECT_EQ(o.player.continuePolicy, game::ContinuePolicy::Never);
  const app::RunOptions one = app::parseCommandLine({"--balance", "4", "--players", "1", "--out", "d"});
  EXPECT_EQ(one.balance->firstLevel, 4);
  EXPECT_EQ(one.balance->lastLevel, 4);
  EXPECT_TRUE(one.player.perfect);
}

TEST(CommandLine, ProcessExitCodes) {
  test::TempDir data;
  EXPECT_EQ(runSushi("--headless --frames 10 --data-dir " + data.path().string()), 0);
  EXPECT_EQ(runSushi("--headless --frames x"), 2);
  EXPECT_EQ(runSushi("--balance 1-3 --players 2 --skill wizard --out " + data.path().string()), 2);
  EXPECT_EQ(runSushi("--headless --input /nonexistent/script.txt --data-dir " + data.path().string()), 2);
  EXPECT_EQ(runSushi("--headless --frames 1 --scene NoSuchScene --data-dir " + data.path().string()), 1);
  // A bad --set stops every run mode before it starts; a balance run's folder is not even made.
  EXPECT_EQ(runSushi("--headless --frames 1 --set MasterData.laneSpeed=-5 --data-dir " + data.path().string()), 2);
  EXPECT_EQ(runSushi("--headless --frames 1 --set Tuning.x=1 --data-dir " + data.path().string()), 2);
  EXPECT_EQ(runSushi("--balance 1 --players 2 --set GameSetting.Test.gameSpeed=nan --out " + (data.path() / "run").string()), 2);
  EXPECT_FALSE(std::filesystem::exists(data.path() / "run"));
}

}  // namespace
