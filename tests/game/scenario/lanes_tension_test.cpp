// The conveyor loop and the tension gauge on the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/flow/scene_keeper.h"
#include "game/motion/value_conversions.h"
#include "game_run.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace {

using game::MasterData;
using game::PlayManager;

std::vector<float> laneZ(host::Node& lane, float expectedX) {
  std::vector<float> z;
  for (host::Node* segment : lane.children()) {
    EXPECT_NEAR(segment->position().x, expectedX, 1e-3f) << segment->name();
    z.push_back(segment->position().z);
  }
  std::sort(z.begin(), z.end());
  return z;
}

void expectGrid(const std::vector<float>& z, float first) {
  ASSERT_EQ(z.size(), 12u);
  for (std::size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], first + static_cast<float>(i), 2e-3f) << i;
}

int laneChanges(const test::GameRun& run) {
  return static_cast<int>(std::count_if(run.lines().begin(), run.lines().end(),
                                        [](const std::string& l) { return l.rfind("ChangeLane(", 0) == 0; }));
}

struct LaneCase {
  const char* dt;
  int frames;  // a whole number of 0.2 s cycles in all
};

class LaneCycle : public ::testing::TestWithParam<LaneCase> {};

TEST_P(LaneCycle, TheBeltMovesEveryFrameAndChangesLanesEveryFifthOfASecond) {
  test::GameRun run("", {"--dt", GetParam().dt});
  const double dt = std::stof(GetParam().dt);  // the clock's own 32-bit step
  run.frames(1);  // builds the stage; the lanes' first step is in this frame
  host::Node* stage = run.engine().scene().findByTag("Stage");
  host::Node& forward = *stage->child("ForwardLane");
  host::Node& back = *stage->child("BackLane");
  for (int n = 2; n <= GetParam().frames; ++n) {
    std::vector<std::pair<host::Node*, float>> before;
    for (host::Node* lane : {&forward, &back})
      for (host::Node* segment : lane->children()) before.emplace_back(segment, segment->position().z);
    const std::size_t forwardCount = forward.children().size();
    run.frames(1);
    // Every segment that kept its lane moved a whole frame's worth, cycle end or not.
    for (std::size_t i = 0; i < before.size(); ++i) {
      auto [segment, z] = before[i];
      host::Node& lane = i < forwardCount ? forward : back;
      if (segment->parent() != &lane) continue;
      ASSERT_NEAR(std::abs(segment->position().z - z), 5 * dt, 1e-4) << "frame " << n;
    }
    // One change of each lane per 0.2 s of game time, in the frame that reaches it.
    const int cycles = static_cast<int>(std::floor((n * dt + 1e-6) / 0.2));
    ASSERT_EQ(laneChanges(run), 2 * cycles) << "after frame " << n << ", " << n * dt << " s";
  }
  // Every segment on its grid place, none overlapping, the lane sizes unchanged.
  expectGrid(laneZ(forward, 0), -5);
  expectGrid(laneZ(back, -1.35f), -7);
  EXPECT_EQ(forward.children().size() + back.children().size(), 24u);
}

// 30 and 60 frames a second; frame times that do not divide 0.2 s (0.03, 0.07); a 0.25 s frame,
// longer than a cycle, finishes one cycle and carries on into the next.
INSTANTIATE_TEST_SUITE_P(FrameTimes, LaneCycle,
                         ::testing::Values(LaneCase{"0.0333333333", 180}, LaneCase{"0.0166666667", 360},
                                           LaneCase{"0.03", 200}, LaneCase{"0.07", 200}, LaneCase{"0.1", 40},
                                           LaneCase{"0.25", 40}));

TEST(LaneCycle, PiecesOnTheBoardsOfTheLeavingBackSegmentGoAtTheCycleEnd) {
  test::GameRun run("", {"--dt", "0.1"});
  run.frames(1);
  host::Scene& scene = run.engine().scene();
  host::Node& back = *scene.findByTag("Stage")->child("BackLane");
  host::Node* leaving = back.children().front();
  host::Node* board = leaving->child("Geta");
  ASSERT_NE(board, nullptr) << "the first back segment of the stage carries a board";
  host::Node& onBoard = scene.createNode("Piece", board);
  onBoard.setTag("Sushi");
  host::Node& onSegment = scene.createNode("Piece", leaving);
  onSegment.setTag("Sushi");
  const host::NodeRef a(&onBoard), b(&onSegment);
  run.frames(2);  // the cycle ends in the second frame
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
}

// Tension: the start screen's sequence is stopped so that a held pointer only drags.
struct Tension : ::testing::Test {
  explicit Tension(const char* script = "1 down 540 900\n") : run(script, {"--dt", "0.1"}) {
    run.frames(1);
    run.engine().scene().findComponent<game::SceneKeeper>()->stopAll();
    gage = run.at("Play/Tention/Gage").getComponent<host::Image>();
    run.play().start(run.play().TentionUp(gage));
  }
  test::GameRun run;
  host::Ref<host::Image> gage;
};

TEST_F(Tension, FillsWhileDraggingAndLevelsUp) {
  run.frames(10);  // 1 s of dragging
  EXPECT_NEAR(gage->fillAmount(), 0.4f, 1e-4f);
  run.frames(15);  // 2.5 s in all: full
  EXPECT_EQ(run.play().Status.tentionLevel, 2);
  EXPECT_FLOAT_EQ(gage->fillAmount(), 0);
  EXPECT_EQ(run.at("Play/Tention/Level").getComponent<host::Text>()->text(), "2");
  EXPECT_TRUE(run.seen("Vibrate(Short)"));
  EXPECT_NE(run.ui().child("BalloonConfetti"), nullptr);
  // The new colour comes in from a white flash, and holds once that is over.
  EXPECT_GT(gage->color().b, 0.9f);
  run.engine().input().release();
  run.frames(5);
  EXPECT_EQ(gage->color(), game::SystemFunc::ColorConvert("#fcee21"));
}

TEST_F(Tension, StopsFullAtLevelFive) {
  run.frames(4 * 25 + 6);
  EXPECT_EQ(run.play().Status.tentionLevel, 5);
  EXPECT_FLOAT_EQ(gage->fillAmount(), 1);
  EXPECT_EQ(gage->color(), game::SystemFunc::ColorConvert("#ed1c24"));
  run.engine().input().release();
  run.frames(20);
  EXPECT_FLOAT_EQ(gage->fillAmount(), 1);
  EXPECT_EQ(run.play().Status.tentionLevel, 5);
}

struct TensionIdle : Tension {
  TensionIdle() : Tension("") {}
};

TEST_F(TensionIdle, DrainsSlowlyAndNeverBelowZero) {
  run.frames(20);
  EXPECT_FLOAT_EQ(gage->fillAmount(), 0);
  gage->setFillAmount(0.5f);
  run.frames(10);
  EXPECT_NEAR(gage->fillAmount(), 0.46f, 1e-4f);
  EXPECT_EQ(run.play().Status.tentionLevel, 1);
}

TEST(RequiredNum, GrowsTowardsTheMaximumWithHalvesToEven) {
  const std::vector<std::pair<int, int>> table = {{1, 50}, {2, 70}, {3, 80}, {4, 84}, {5, 87}, {6, 89}, {7, 91},
                                                  {8, 92}, {9, 93}, {10, 94}, {20, 97}, {50, 99}, {100, 99}};
  for (const auto& [level, required] : table) EXPECT_EQ(PlayManager::RequiredNum(level), required) << level;
  const std::vector<std::pair<int, float>> speeds = {{1, 30}, {2, 45}, {3, 60}, {4, 75}, {5, 90}};
  for (const auto& [level, speed] : speeds) EXPECT_FLOAT_EQ(PlayManager::MakingSpeed(level), speed);
}

}  // namespace
