// InputSetting's pointer bookkeeping, the pointer-only gestures and the one-instance rule.
#include <gtest/gtest.h>

#include <vector>

#include "game/input/input_components.h"
#include "game/input/input_setting.h"
#include "input_fixture.h"

namespace {

using game::InputSetting;
using host::Vec3;

// The press frame already counts as one whole step, so three frames of 0.25 s from press to
// release read 0.25, 0.5 and 0.75, and the next frame is back at 0. These values are exact in a
// float, which allows the plain comparison.
TEST(InputSettingClock, WaitTimeRunsFromThePressFrameThroughTheReleaseFrame) {
  input_test::InputFixture f(0.25f);
  std::vector<float> wait;
  f.probe<float>([&] { return f.input.waitTime(); }, &wait);
  f.frame();
  f.pointer.down({10, 10});
  f.frame();
  f.frame();
  f.pointer.up();
  f.frame();
  f.frame();
  EXPECT_EQ(wait, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 0}));
}

TEST(InputSettingGestures, FlickIsTheReleaseVelocityInTheReleaseFrameOnly) {
  input_test::InputFixture f(0.25f);
  std::vector<Vec3> flicks;
  f.probe<Vec3>([&] { return f.input.FlickInput(); }, &flicks);
  f.pointer.down({100, 200});
  f.frame();
  f.pointer.move({400, 200});
  // Queued with the move, so both land in one frame and the release happens at x 400.
  f.pointer.up();
  f.frame();
  f.frame();
  EXPECT_EQ(f.input.pushPosition(), Vec3(100, 200, 0));
  EXPECT_EQ(f.input.releasePosition(), Vec3(400, 200, 0));
  // The pointer travelled 300 pixels and the wait time in the release frame is 2 x 0.25 s, so the
  // flick is 300 / 0.5 = 600 pixels per second.
  EXPECT_EQ(flicks, (std::vector<Vec3>{{0, 0, 0}, {600, 0, 0}, {0, 0, 0}}));
}

TEST(InputSettingGestures, FlickWhileTheClockStandsStillIsZero) {
  input_test::InputFixture f(0.25f);
  // With time stopped the wait time stays 0 although frames run, so the 300 pixel move has no
  // duration to be divided by. The flick must then be zero, not infinite.
  f.host.engine.clock().setTimeScale(0);
  std::vector<Vec3> flicks;
  f.probe<Vec3>([&] { return f.input.FlickInput(); }, &flicks);
  f.pointer.down({100, 200});
  f.frame();
  f.pointer.move({400, 200});
  f.pointer.up();
  f.frame();
  EXPECT_EQ(f.input.waitTime(), 0.0f);
  EXPECT_EQ(flicks, (std::vector<Vec3>{{0, 0, 0}, {0, 0, 0}}));
}

TEST(InputSettingGestures, SwipeIsTheMoveSinceTheLastFrameWhileHeldButNotInThePressFrame) {
  input_test::InputFixture f(0.1f);
  std::vector<Vec3> swipes;
  f.probe<Vec3>([&] { return f.input.SwipeInput(); }, &swipes);
  // Gives the last frame a known position, so the press at (500, 500) is a real jump that a wrong
  // swipe would show.
  f.pointer.move({0, 0});
  f.frame();
  f.pointer.down({500, 500});  // a jump since the last frame, in the press frame
  f.frame();
  f.pointer.move({530, 460});
  f.frame();
  f.frame();  // held still
  f.pointer.move({600, 400});
  f.pointer.up();
  f.frame();
  // Only the third frame swipes: (530, 460) - (500, 500) = (30, -40). The release frame gives zero
  // even though the pointer moved by (70, -60) in it.
  EXPECT_EQ(swipes, (std::vector<Vec3>{{0, 0, 0}, {0, 0, 0}, {30, -40, 0}, {0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(f.input.prePosition(), Vec3(600, 400, 0));
}

TEST(InputSettingSingleton, SceneBringingASecondCopyLosesItAndKeepsTheFirst) {
  // The scene file below names its component by type, so the type has to be registered before
  // loadScene().
  game::registerInputComponents();
  input_test::InputFixture f(0.1f);
  // Differs from the "Particle" in the scene file, so the last check can tell which copy survived.
  f.input.tapEffectType = InputSetting::EffectType::Image;
  EXPECT_EQ(InputSetting::Instance(), &f.input);
  EXPECT_TRUE(f.input.node().survivesSceneLoad());
  f.host.assets.write("Scenes/Next.json", R"({"nodes": [
      {"name": "Other", "components": [{"type": "InputSetting", "tapEffectType": "Particle"}]},
      {"name": "Plain"}]})");
  f.host.engine.loadScene("Next");
  host::Node* other = f.scene().findByName("Other");
  ASSERT_NE(other, nullptr);
  // The next frame destroys the node and leaves the raw pointer dangling; the NodeRef can still be
  // tested afterwards.
  const host::NodeRef otherRef = other;
  EXPECT_TRUE(other->destroyPending());
  f.frame();
  EXPECT_FALSE(otherRef);
  // Only the node with the second copy goes; the rest of the loaded scene stays.
  EXPECT_NE(f.scene().findByName("Plain"), nullptr);
  EXPECT_EQ(InputSetting::Instance(), &f.input);
  EXPECT_EQ(f.input.tapEffectType, InputSetting::EffectType::Image);
}

TEST(InputSettingSingleton, InstanceBeforeRegistrationFindsTheFirstInTheScene) {
  input_test::InputFixture f(0.1f);
  // The fixture's copy registered at creation; once it is gone the next copy takes its place.
  f.scene().destroy(f.input.node());
  // Lets the destruction take effect before a new copy is made. From here on f.input refers to a
  // destroyed component and must not be used.
  f.frame();
  host::Node& later = f.scene().createNode("Later");
  {
    host::Scene::BuildScope building(f.scene());
    later.addComponent<InputSetting>();
  }
  // No frame has run since the component was added, so Instance() has to find it without waiting
  // for an update.
  EXPECT_EQ(InputSetting::Instance(), later.getComponent<InputSetting>());
}

}  // namespace
