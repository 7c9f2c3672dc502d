#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "offscreen_run.h"

namespace {

using Rgb = std::array<int, 3>;

// Mesa's software renderer gives the same pixels everywhere; the tolerance absorbs small driver
// differences in rounding and multisampling, not a wrong pose, camera or lighting.
constexpr int kTolerance = 12;

void expectColor(const test::Screenshot& shot, int x, int y, Rgb expected, const char* what) {
  const Rgb got = shot.at(x, y);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(got[c], expected[c], kTolerance) << what << " at (" << x << ", " << y << "): got " << got[0] << ", "
                                                 << got[1] << ", " << got[2];
}

int brightness(Rgb c) { return c[0] + c[1] + c[2]; }

// Pixels in a box that look like the burst's yellow-orange particles (sky and floor do not).
int particlePixels(const test::Screenshot& shot, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb c = shot.at(x, y);
      n += c[0] > 200 && c[2] < 150;
    }
  return n;
}

class ReferenceScene : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    early_ = new test::Screenshot(test::renderOffscreen(10, {"--scene", "RenderTest"}));
    late_ = new test::Screenshot(test::renderOffscreen(110, {"--scene", "RenderTest"}));
  }
  static void TearDownTestSuite() {
    delete early_;
    delete late_;
  }
  void SetUp() override {
    ASSERT_EQ(early_->width, 540);
    ASSERT_EQ(early_->height, 960);
    ASSERT_EQ(late_->width, 540);
  }
  static test::Screenshot* early_;  // frame 10: the burst in full flight
  static test::Screenshot* late_;   // frame 110, 3.7 s: every particle has died
};
test::Screenshot* ReferenceScene::early_ = nullptr;
test::Screenshot* ReferenceScene::late_ = nullptr;

TEST_F(ReferenceScene, ShowsEachShapeInItsPlaceAndColour) {
  const test::Screenshot& shot = *early_;
  // The camera's clear colour above the floor, and the lit floor in front.
  expectColor(shot, 60, 880, {140, 199, 235}, "sky");
  expectColor(shot, 270, 150, {248, 236, 234}, "floor");
  // Left to right as +X runs: the orange box, the green sphere, the blue capsule. A mirrored
  // view (a wrong Z flip) or a broken model transform moves them off these pixels.
  expectColor(shot, 110, 370, {179, 68, 51}, "box front face");
  expectColor(shot, 270, 396, {105, 210, 114}, "sphere centre");
  expectColor(shot, 426, 423, {67, 107, 212}, "capsule centre");
  // Between the shapes the floor shows: each shape has its size, not more.
  expectColor(shot, 200, 300, {248, 236, 234}, "floor between box and sphere");
}

TEST_F(ReferenceScene, LightsTheSideFacingTheSun) {
  // The sun shines from the upper right, in front: the sphere's upper right is bright, its lower
  // left in soft shade that keeps the green's hue, well above black (ambient light).
  const test::Screenshot& shot = *early_;
  const Rgb lit = shot.at(300, 430), shade = shot.at(240, 360);
  expectColor(shot, 300, 430, {129, 254, 143}, "sphere, lit side");
  expectColor(shot, 240, 360, {55, 120, 60}, "sphere, shaded side");
  EXPECT_GT(brightness(lit), brightness(shade) + 150);
  EXPECT_GT(brightness(shade), 150);
}

TEST_F(ReferenceScene, DrawsTheParticleBurstAndLetsItDieOut) {
  EXPECT_GT(particlePixels(*early_, 190, 540, 350, 700), 5000);
  EXPECT_EQ(particlePixels(*late_, 190, 540, 350, 700), 0);
  expectColor(*late_, 270, 620, {140, 199, 235}, "sky where the burst was");
  // The rest of the scene is unchanged by then.
  expectColor(*late_, 270, 396, {105, 210, 114}, "sphere centre");
}

TEST(OffscreenRun, ScreenshotHasTheScreenSizeAndTheSceneScalesWithIt) {
  const test::Screenshot half = test::renderOffscreen(2, {"--scene", "RenderTest", "--screen", "270x480"});
  ASSERT_EQ(half.width, 270);
  ASSERT_EQ(half.height, 480);
  expectColor(half, 135, 198, {105, 210, 114}, "sphere centre at half size");
  expectColor(half, 55, 185, {179, 68, 51}, "box front face at half size");
}

}  // namespace
