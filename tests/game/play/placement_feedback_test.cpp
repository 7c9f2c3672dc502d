// The looks of a landing: the squash keeps the piece on its board and ends exactly at rest; the
// coins fly from the piece's place on the screen into the counter and are gone afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "../motion/motion_fixture.h"
#include "game/play/placement_feedback.h"
#include "game/play/portrait_framing.h"
#include "host/render/camera.h"
#include "host/ui/image.h"

namespace {

using host::Vec3;

TEST(PlacementFeedback, SquashKeepsTheUndersideOnTheBoardAndSettlesAtRest) {
  motion_test::MotionFixture m{1.0f / 30};
  host::Node& piece = m.node("Sushi1");
  host::Node& model = m.node("Center", &piece);
  piece.setPosition({2, 1, 3});
  const float underside = -0.15f;
  m.owner.start(game::SquashAndSettle(&piece, underside));
  float flattest = 1, tallest = 1;
  for (int frame = 0; frame < 20; ++frame) {
    const float height = model.localScale().y;
    flattest = std::min(flattest, height);
    tallest = std::max(tallest, height);
    // The underside's height in the piece's frame is where it was.
    EXPECT_NEAR(model.localPosition().y + underside * height, underside, 1e-5f) << "frame " << frame;
    EXPECT_NEAR(model.localScale().x, model.localScale().z, 1e-6f);
    m.frame();
  }
  EXPECT_LT(flattest, 0.8f) << "a visible squash";
  EXPECT_GT(tallest, 1.02f) << "and a spring back past rest";
  EXPECT_EQ(model.localScale(), Vec3(1));
  EXPECT_EQ(model.localPosition(), Vec3(0));
  EXPECT_EQ(piece.localScale(), Vec3(1)) << "the piece (and its collider) is never scaled";
}

TEST(PlacementFeedback, CoinsFlyFromThePieceIntoTheCounterAndGo) {
  motion_test::MotionFixture m{1.0f / 30};
  host::Node& camera = m.node("Main Camera");
  camera.setTag("MainCamera");
  camera.addComponent<host::Camera>();
  camera.setPosition({0, 0, -10});
  host::Node& ui = m.node("Basis");
  host::Node& counter = m.node("Coin", &ui);
  counter.setPosition({1000, 1800, 0});
  host::Node& piece = m.node("Sushi1");  // on the camera's axis: the middle of the 1080 x 1920 screen
  m.owner.start(game::FlyCoins(&piece, &ui, &counter));
  auto coins = [&] {
    std::vector<host::Node*> out;
    for (host::Node* n : ui.children())
      if (n != &counter) out.push_back(n);
    return out;
  };
  ASSERT_EQ(coins().size(), 5u);
  for (host::Node* coin : coins()) {
    EXPECT_NEAR(coin->position().x, 540, 0.5f);
    EXPECT_NEAR(coin->position().y, 960, 0.5f);
    EXPECT_EQ(coin->getComponent<host::Image>()->spritePath(), "Image/coin");
  }
  for (int frame = 0; frame < 15; ++frame) m.frame();  // half a second: the first coin has arrived
  ASSERT_EQ(coins().size(), 5u);
  EXPECT_GT(coins().front()->position().y, 1500);
  for (int frame = 0; frame < 15; ++frame) m.frame();
  EXPECT_TRUE(coins().empty());
}

// The framing widens the view of narrow screens just enough to keep the designed width.
TEST(PortraitFraming, KeepsTheHorizontalViewOfTheReferenceAspect) {
  const float designed = 48, reference = 9.0f / 16;
  const auto horizontalTan = [](float fov, float aspect) { return std::tan(glm::radians(fov) / 2) * aspect; };
  for (const float aspect : {9.0f / 19.5f, 9.0f / 21, 0.3f}) {
    const float fov = game::PortraitFraming::fieldOfViewFor(designed, reference, aspect);
    EXPECT_GT(fov, designed);
    EXPECT_NEAR(horizontalTan(fov, aspect), horizontalTan(designed, reference), 1e-5f) << aspect;
  }
  for (const float aspect : {9.0f / 16, 3.0f / 4, 0.0f})
    EXPECT_EQ(game::PortraitFraming::fieldOfViewFor(designed, reference, aspect), designed) << aspect;
}

}  // namespace
