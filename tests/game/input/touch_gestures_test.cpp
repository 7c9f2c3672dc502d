// The 3D gestures: a press or a glide over a collider, seen through the main camera.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/input/input_setting.h"
#include "host/physics/colliders.h"
#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"
#include "host/render/camera.h"
#include "input_fixture.h"

namespace {

// A camera 10 units behind the origin looking along +Z at a wall 4 wide and 10 high, with a small
// box halfway between in front of the wall's upper part. On the 1080 x 1920 screen the wall spans
// about x 190..890 and all but the edges of y; the shield about y 1290..1620 at the centre column.
struct InputSettingTouchTest : ::testing::Test {
  InputSettingTouchTest() {
    host::Physics::install(f.host.engine);
    host::Node& camera = f.scene().createNode("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<host::Camera>();
    camera.setPosition({0, 0, -10});
    target.addComponent<host::BoxCollider>().setSize({4, 10, 1});
    shield.setPosition({0, 1.5f, -5});
    shield.addComponent<host::BoxCollider>().setSize({1, 1, 0.2f});
  }
  static constexpr host::Vec2 kCentre{540, 960};
  // Over the shield, which stands in front of the big box there.
  static constexpr host::Vec2 kOverShield{540, 1460};
  static constexpr host::Vec2 kOffEverything{1000, 100};

  input_test::InputFixture f{0.1f};
  host::Node& target = f.scene().createNode("Target");
  host::Node& shield = f.scene().createNode("Shield");
};

TEST_F(InputSettingTouchTest, TouchIsAPressWhoseRayStrikesTheTargetFirst) {
  struct Sample {
    bool target, shield, none;
  };
  std::vector<Sample> samples;
  f.probe<Sample>([&] { return Sample{f.input.TouchInput(&target), f.input.TouchInput(&shield), f.input.TouchInput(nullptr)}; },
                  &samples);
  f.pointer.down(kCentre);
  f.frame();  // 0: press on the box
  f.frame();  // 1: held, no press
  f.pointer.up();
  f.frame();
  f.pointer.down(kOverShield);
  f.frame();  // 3: the shield is nearer
  f.pointer.up();
  f.frame();
  f.pointer.down(kOffEverything);
  f.frame();  // 5: nothing struck
  ASSERT_EQ(samples.size(), 6u);
  EXPECT_TRUE(samples[0].target);
  EXPECT_FALSE(samples[0].shield);
  EXPECT_FALSE(samples[1].target) << "only in the press frame";
  EXPECT_FALSE(samples[3].target);
  EXPECT_TRUE(samples[3].shield);
  EXPECT_FALSE(samples[5].target);
  EXPECT_FALSE(samples[5].shield);
  for (const Sample& s : samples) EXPECT_FALSE(s.none);
}

TEST_F(InputSettingTouchTest, TheStruckCollidersOwnNodeCountsNotItsBodys) {
  // The shield becomes a handle carried by a body on another node.
  host::Node& body = f.scene().createNode("Body");
  body.addComponent<host::Rigidbody>().setKinematic(true);
  shield.setParent(&body);
  std::vector<bool> onShield, onBody;
  f.probe<bool>([&] { return f.input.TouchInput(&shield); }, &onShield);
  f.probe<bool>([&] { return f.input.TouchInput(&body); }, &onBody);
  f.pointer.down(kOverShield);
  f.frame();
  EXPECT_EQ(onShield, (std::vector<bool>{true}));
  EXPECT_EQ(onBody, (std::vector<bool>{false}));
}

struct GlideCase {
  host::Vec2 move;
  bool glide;
  friend std::ostream& operator<<(std::ostream& out, const GlideCase& c) {
    return out << "move (" << c.move.x << ", " << c.move.y << ")";
  }
};

class InputSettingGlide : public InputSettingTouchTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(InputSettingGlide, IsAHeldMoveOfMoreThanThirtyPixelsInOneFrameOverTheTarget) {
  std::vector<bool> glides, none;
  f.probe<bool>([&] { return f.input.GlideInput(&target); }, &glides);
  f.probe<bool>([&] { return f.input.GlideInput(nullptr); }, &none);
  f.pointer.move(kCentre - GetParam().move);
  f.frame();
  f.pointer.down(kCentre);  // the jump into the press frame is no glide
  f.frame();
  f.pointer.move(kCentre + GetParam().move);
  f.frame();
  EXPECT_EQ(glides, (std::vector<bool>{false, false, GetParam().glide}));
  EXPECT_EQ(none, (std::vector<bool>(3, false)));
}

INSTANTIATE_TEST_SUITE_P(Moves, InputSettingGlide,
                         ::testing::Values(GlideCase{{30, 0}, false}, GlideCase{{30.5f, 0}, true},
                                           GlideCase{{18, 24}, false}, GlideCase{{0, -30.5f}, true},
                                           GlideCase{{-40, 0}, true}));

TEST_F(InputSettingTouchTest, GlideOffTheTargetIsNoGlide) {
  std::vector<bool> glides;
  f.probe<bool>([&] { return f.input.GlideInput(&target); }, &glides);
  f.pointer.down({1000, 960});
  f.frame();
  f.pointer.move({1040, 960});
  f.frame();
  EXPECT_EQ(glides, (std::vector<bool>{false, false}));
}

}  // namespace
