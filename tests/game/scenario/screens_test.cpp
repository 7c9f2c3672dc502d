// What the reward and miss screens show on the real scene: the clear screen counts up what the
// stage earned and names the next level, its confetti starts at the top edge whatever the screen,
// and its type reads on its banner over any background; the miss screen shows how far the stage got.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/flow/master_data.h"
#include "game/play/play_manager.h"
#include "game_run.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace {

using game::MasterData;

std::string textAt(test::GameRun& run, const std::string& path) { return run.at(path).getComponent<host::Text>()->text(); }

// A stored level-3 player with 1000 coins whose first board hit (a mackerel, 150) clears the stage.
struct ClearRun {
  explicit ClearRun(const std::string& screen) : run(stored(dir), {"--screen", screen}, &dir) {
    run.frames(17);
    run.play().Status.requiredNum = 1;
  }
  static std::string stored(const test::TempDir& data) {
    test::storeRecord(data, 1, 3, 1000, 0);
    return "2 down 540 900\n3 up\n17 down 540 900\n18 up\n";  // the start tap, then a press
  }
  test::TempDir dir;  // before the run, which loads it
  test::GameRun run;
};

TEST(ClearScreen, CountsUpTheStagesEarningsAndNamesTheNextLevel) {
  ClearRun c("1080x1920");
  ASSERT_TRUE(c.run.runUntil("ClearProcess", 40));
  EXPECT_EQ(textAt(c.run, "Clear/Next/Num"), "4");
  EXPECT_EQ(textAt(c.run, "Clear/Earned/Num"), "+0");
  int previous = 0;
  for (int frame = 0; frame < 40; ++frame) {
    c.run.frames(1);
    const int shown = std::stoi(textAt(c.run, "Clear/Earned/Num").substr(1));
    EXPECT_GE(shown, previous) << "frame " << frame;
    previous = shown;
  }
  EXPECT_EQ(previous, 150) << "the stage's earnings, not the player's whole money (1150)";
}

// The confetti's emitter sits at the top edge (the screen's height in UI pixels), at 9:16 and
// 9:19.5, small and large.
TEST(ClearScreen, ConfettiStartsAtTheTopEdgeOnEveryScreen) {
  for (const char* screen : {"540x960", "1080x1920", "1080x2340", "540x1260"}) {
    SCOPED_TRACE(screen);
    ClearRun c(screen);
    ASSERT_TRUE(c.run.runUntil("ClearProcess", 40));
    const host::Node* confetti = c.run.ui().child("Confetti");
    ASSERT_NE(confetti, nullptr);
    const float height = static_cast<float>(c.run.engine().app().screenHeight());
    EXPECT_NEAR(confetti->position().y, height, 1.0f);
    EXPECT_NEAR(confetti->position().x, static_cast<float>(c.run.engine().app().screenWidth()) / 2, 1.0f);
    EXPECT_LT(confetti->up().y, -0.99f) << "it shoots down";
  }
}

double luminance(host::Color c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(host::Color a, host::Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The banner composited over the brightest and the darkest background: both of its lines reach
// 4.5:1.
TEST(ClearScreen, TheTitleReadsOnItsBannerOverAnyBackground) {
  test::GameRun run;
  const host::Color banner = run.at("Clear/Banner").getComponent<host::Image>()->color();
  for (const host::Color behind : {host::Color{1, 1, 1, 1}, host::Color{0, 0, 0, 1}}) {
    const host::Color seen = glm::mix(behind, banner, banner.a);
    for (const char* line : {"Clear/Banner/Clear", "Clear/Banner/Great"}) {
      const host::Color type = run.at(line).getComponent<host::Text>()->color();
      EXPECT_GE(contrast(type, seen), 4.5) << line << " over " << behind.r;
    }
  }
}

TEST(MissScreen, ShowsTheStageProgressAndTheTryAgainLine) {
  test::GameRun run("2 down 540 900\n3 up\n5 down 540 900\n6 up\n", {"--dt", "0.1", "--system-language", "Japanese"});
  ASSERT_TRUE(run.runUntil("HitLane(Sushi3 (Node))", 30));
  run.play().Status.sushiNum = 16;
  run.play().Status.requiredNum = 25;
  ASSERT_TRUE(run.runUntil("MissProcess", 200));
  run.frames(1);
  EXPECT_EQ(textAt(run, "Miss/Progress/Percentage"), "64%");
  EXPECT_EQ(textAt(run, "Miss/TapToReturn"), "タップしてもう一度");
}

}  // namespace
