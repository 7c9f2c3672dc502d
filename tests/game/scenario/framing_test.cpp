// The play as the camera frames it on the real scene, from 9:16 to 9:21: the conveyor fills two
// thirds of the width at the drop point's row, a piece there is large enough to aim at, and the
// chef is in view; and the paddle stays in the chef's hands, clear of his body, through a placing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/play/placement_feedback.h"
#include "game/play/play_manager.h"
#include "game_run.h"
#include "host/render/mesh_filter.h"

namespace {

using host::Vec3;

// The distance of `point` from the paddle's shaft: the segment from the grip to the blade's end,
// down the paddle node's forward axis.
float fromShaft(const host::Node& paddle, Vec3 point) {
  const Vec3 local = paddle.inverseTransformPoint(point);
  const float along = std::clamp(local.z, 0.0f, 2.8f);
  return glm::length(local - Vec3{0, -0.1f, along});
}

struct Screen {
  int width, height;
};

class Framing : public ::testing::TestWithParam<Screen> {};

TEST_P(Framing, TheBeltFillsTwoThirdsOfTheWidthAndTheChefIsInView) {
  const Screen screen = GetParam();
  test::GameRun run("", {"--screen", std::to_string(screen.width) + "x" + std::to_string(screen.height)});
  run.frames(2);
  host::Node* table = run.engine().scene().findByTag("Stage")->child("Table");
  ASSERT_NE(table, nullptr);
  const float halfWidth = table->getComponent<host::MeshFilter>()->size().x / 2;
  // The conveyor's housing across the drop point's row, as much of it as the screen shows.
  const auto left = game::ScreenPoint(table->position() + Vec3{-halfWidth, 0.15f, -table->position().z});
  const auto right = game::ScreenPoint(table->position() + Vec3{halfWidth, 0.15f, -table->position().z});
  ASSERT_TRUE(left && right);
  const float w = static_cast<float>(screen.width);
  const float share = (std::min(right->x, w) - std::max(left->x, 0.0f)) / w;
  EXPECT_GE(share, 0.6f);
  EXPECT_LE(share, 0.7f);
  // A piece lowered to the drop point (0.6 units long), in pixels of a 540-wide screen.
  const auto pieceLeft = game::ScreenPoint(game::PlayManager::kDropPoint + Vec3{-0.3f, 0.05f, 0});
  const auto pieceRight = game::ScreenPoint(game::PlayManager::kDropPoint + Vec3{0.3f, 0.05f, 0});
  EXPECT_GE((pieceRight->x - pieceLeft->x) * 540 / w, 70);
  // The chef's head and hands are on the screen, clear of the HUD's strip at the top.
  for (const char* part : {"Head", "Hat", "HandL", "HandR", "Body"}) {
    const auto at = game::ScreenPoint(run.engine().scene().findByName("Chef")->child(part)->position());
    ASSERT_TRUE(at) << part;
    EXPECT_GT(at->x, 0) << part;
    EXPECT_LT(at->x, w) << part;
    EXPECT_GT(at->y, 0) << part;
    EXPECT_LT(at->y, static_cast<float>(screen.height) * 0.85f) << part;
  }
}

// Whether the segment from `from` to `to` passes through the axis-aligned box (a slab test).
bool crossesBox(Vec3 from, Vec3 to, Vec3 centre, Vec3 size) {
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = to[axis] - from[axis], low = centre[axis] - size[axis] / 2 - from[axis],
                high = centre[axis] + size[axis] / 2 - from[axis];
    if (std::abs(d) < 1e-6f) {
      if (low > 0 || high < 0) return false;
      continue;
    }
    enter = std::max(enter, std::min(low / d, high / d));
    leave = std::min(leave, std::max(low / d, high / d));
  }
  return enter <= leave;
}

// Where a segment changes lanes, the plates (and a piece on a board) are out of sight: at the far
// end behind the kitchen hatch, at the near end below the screen's bottom edge.
TEST_P(Framing, NoScreenShowsSegmentsChangingLanes) {
  const Screen screen = GetParam();
  test::GameRun run("", {"--screen", std::to_string(screen.width) + "x" + std::to_string(screen.height)});
  run.frames(2);
  const Vec3 eye = run.engine().scene().findByTag("MainCamera")->position();
  const host::Node* hood = run.engine().scene().findByName("Hood");
  ASSERT_NE(hood, nullptr);
  const Vec3 hoodSize = hood->getComponent<host::MeshFilter>()->size();
  // Each lane change: the leading segment's place before it and the trailing place after it, in
  // the corners of a 1 x 1 plate, from its surface to a piece's top on a board.
  struct Change {
    Vec3 from, to;
  };
  const float back = -1.35f;
  for (const Change change : {Change{{back, 0, 5}, {0, 0, 6}}, Change{{0, 0, -6}, {back, 0, -7}}}) {
    for (const Vec3 place : {change.from, change.to})
      for (const float dx : {-0.5f, 0.5f})
        for (const float dz : {-0.5f, 0.5f})
          for (const float y : {0.55f, 1.05f}) {
            const Vec3 point = place + Vec3{dx, y, dz};
            const auto at = game::ScreenPoint(point);
            const bool belowScreen = !at || at->y < 0;
            EXPECT_TRUE(belowScreen || crossesBox(eye, point, hood->position(), hoodSize))
                << "(" << point.x << ", " << point.y << ", " << point.z << ") shows at " << (at ? at->y : 0);
          }
  }
}

INSTANTIATE_TEST_SUITE_P(Portrait, Framing, ::testing::Values(Screen{540, 960}, Screen{1080, 1920}, Screen{540, 1170},
                                                             Screen{1080, 2340}, Screen{540, 1260}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Through a whole placing (swing down, drop, pull back, the new piece, back to rest) the hands stay
// on the shaft and the shaft never passes through the chef's body.
TEST(PaddleHold, ThePaddleStaysInTheChefsHandsThroughAPlacing) {
  test::GameRun run("2 down 540 900\n3 up\n17 down 540 900\n18 up\n");
  host::Node& paddle = *run.engine().scene().findByTag("Player");
  host::Node& chef = *run.engine().scene().findByName("Chef");
  float farthestHand = 0, nearestBody = 100, farthestStep = 0;
  const Vec3 rest = chef.position();
  run.frames(16);
  for (int frame = 0; frame < 120; ++frame) {
    run.frames(1);
    for (const char* hand : {"HandL", "HandR"})
      farthestHand = std::max(farthestHand, fromShaft(paddle, chef.child(hand)->position()));
    nearestBody = std::min(nearestBody, fromShaft(paddle, chef.child("Body")->position()));
    farthestStep = std::max(farthestStep, glm::length(chef.position() - rest));
  }
  EXPECT_TRUE(run.seen("HitGeta(Sushi3 (Node))"));
  EXPECT_LT(farthestHand, 0.02f) << "a hand left the shaft";
  EXPECT_GT(nearestBody, 0.35f) << "the shaft went through the chef's body (its radius is 0.35)";
  EXPECT_GT(farthestStep, 1.0f) << "the chef steps back with the pull-back";
  EXPECT_NEAR(glm::length(chef.position() - rest), 0, 1e-4f) << "and in again";
}

}  // namespace
