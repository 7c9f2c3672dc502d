// The touch feedback squares: the tap square's growth and fade per step, the trail's life.
#include <gtest/gtest.h>

#include <vector>

#include "game/input/input_setting.h"
#include "host/ui/image.h"
#include "input_fixture.h"

namespace {

using game::InputSetting;
using host::Vec3;

// At 60 frames per second, with the UI root (tagged "GameController") scaled as a canvas would be.
struct InputSettingEffects : ::testing::Test {
  // The root's scale of 2 makes local and world scale differ, so a check of one cannot pass by
  // mistake on the other. The frame at the end runs before any effect type is set or pointer
  // pressed.
  InputSettingEffects() {
    uiRoot.setTag("GameController");
    uiRoot.setLocalScale(Vec3(2));
    f.frame();
  }
  // Finds the squares by their node name. The pointers hold only until a frame destroys a square,
  // so tests call this again after each frame.
  std::vector<host::Node*> effects() {
    std::vector<host::Node*> found;
    for (host::Node* n : f.scene().allNodes())
      if (n->name() == "Effect") found.push_back(n);
    return found;
  }
  input_test::InputFixture f{1.0f / 60.0f};
  host::Node& uiRoot = f.scene().createNode("Canvas");
};

TEST_F(InputSettingEffects, TapSquareGrowsAndFadesOverAQuarterSecondThenGoes) {
  f.input.tapEffectType = InputSetting::EffectType::Image;
  f.pointer.down({300, 400});
  // Fifteen steps of 1/60 s make the quarter second. The press frame is step 1 and already shows
  // progress: scale 1 + 1/15, about 1.067, and alpha about 0.933.
  for (int step = 1; step <= 15; ++step) {
    f.frame();
    ASSERT_EQ(effects().size(), 1u) << "step " << step;
    host::Node& square = *effects()[0];
    const auto& image = *square.getComponent<host::Image>();
    EXPECT_NEAR(square.localScale().x, 1 + step / 15.0f, 1e-6f) << "step " << step;
    EXPECT_EQ(square.localScale().x, square.localScale().z);
    EXPECT_NEAR(image.color().a, 1 - step / 15.0f, 1e-6f) << "step " << step;
    EXPECT_EQ(Vec3(image.color()), Vec3(1, 1, 1));
    EXPECT_EQ(square.parent(), &uiRoot);
    EXPECT_EQ(Vec3(square.position()), Vec3(300, 400, 0));
    // The square lies right under the pointer, where a raycast target would get in the way of the
    // controls beneath it.
    EXPECT_FALSE(image.raycastTarget());
    // Releasing after the first step shows that the animation runs on without a held pointer.
    if (step == 1) f.pointer.up();
  }
  // After step 15 the square still exists, fully grown and fully transparent; the end values must
  // be met exactly, not just closely.
  EXPECT_EQ(effects()[0]->localScale(), Vec3(2));
  EXPECT_EQ(effects()[0]->getComponent<host::Image>()->color().a, 0.0f);
  f.frame();
  EXPECT_TRUE(effects().empty()) << "destroyed in the 16th step";
}

TEST_F(InputSettingEffects, QuickTapsShowOneSquareEach) {
  f.input.tapEffectType = InputSetting::EffectType::Particle;
  for (int tap = 0; tap < 3; ++tap) {
    f.pointer.down({10.0f * tap, 0});
    f.frame();
    f.pointer.up();
    f.frame();
  }
  // Three taps take six frames, fewer than the 15 steps a square lives, so the first is still
  // there when the third appears.
  EXPECT_EQ(effects().size(), 3u);
}

// Neither effect type is set here, so this also pins down that the default shows nothing.
TEST_F(InputSettingEffects, NoneShowsNothing) {
  f.pointer.down({300, 400});
  for (int i = 0; i < 3; ++i) f.frame();
  EXPECT_TRUE(effects().empty());
}

TEST_F(InputSettingEffects, TrailFollowsTheHeldPointerAndGoesInTheReleaseFrame) {
  f.input.trailEffectType = InputSetting::EffectType::Particle;
  f.pointer.down({100, 100});
  f.frame();
  ASSERT_EQ(effects().size(), 1u);
  // Held as a NodeRef because the last check asks whether the node is gone, which a raw pointer
  // could not tell.
  const host::NodeRef trail = effects()[0];
  EXPECT_EQ(trail->position(), Vec3(100, 100, 0));
  f.pointer.move({150, 120});
  f.frame();
  EXPECT_EQ(trail->position(), Vec3(150, 120, 0));
  // The root is scaled by 2, yet the world scale has to read 1.
  EXPECT_NEAR(trail->lossyScale().x, 1.0f, 1e-6f) << "keeps the world scale it was made with";
  EXPECT_EQ(trail->getComponent<host::Image>()->color(), host::Color(1, 1, 1, 1));
  f.pointer.up();
  f.frame();
  // One frame after up() is enough: unlike the tap square, the trail does not fade out.
  EXPECT_FALSE(trail);
}

TEST_F(InputSettingEffects, WithoutAnActiveGameControllerNoSquareIsMade) {
  f.input.tapEffectType = InputSetting::EffectType::Image;
  f.input.trailEffectType = InputSetting::EffectType::Image;
  uiRoot.setActive(false);
  f.pointer.down({100, 100});
  f.frame();
  // The second frame covers the held pointer, where a trail could still have been started late.
  f.frame();
  EXPECT_TRUE(effects().empty());
}

}  // namespace
