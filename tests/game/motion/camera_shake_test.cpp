// The camera shake: noise offsets that fade out, and the camera back at rest in the end.
#include <gtest/gtest.h>

#include "game/motion/camera_shake.h"
#include "host/perlin_noise.h"
#include "host/random.h"
#include "host/render/camera.h"
#include "motion_fixture.h"

namespace {

using game::SystemFunc::SwingCamera;
using host::Vec3;

struct SystemFuncSwingCamera : ::testing::Test {
  SystemFuncSwingCamera() {
    camera.setTag("MainCamera");
    camera.addComponent<host::Camera>();
    camera.setPosition(kRest);
  }
  static constexpr Vec3 kRest{0, 5, -10};
  motion_test::MotionFixture m{0.1f};
  host::Node& camera = m.node("Main Camera");
};

TEST_F(SystemFuncSwingCamera, FirstStepOffsetsEachAxisByItsOwnNoiseTrack) {
  host::Random::instance().seed(42);
  const float r1 = host::Random::instance().value01(), r2 = host::Random::instance().value01(),
              r3 = host::Random::instance().value01();
  host::Random::instance().seed(42);
  m.owner.start(SwingCamera(0.5f, 0.5f));
  // Full amplitude in the first step: (noise - 0.5) x 0.5 per axis, x on the second seed, y on the
  // third, z on the first; the noise runs at 15 samples per second of game time.
  const float t = 15.0f * m.host.engine.clock().time();
  const Vec3 expected{(host::perlinNoise(t, r2 * 256) - 0.5f) * 0.5f, (host::perlinNoise(t, r3 * 256) - 0.5f) * 0.5f,
                      (host::perlinNoise(t, r1 * 256) - 0.5f) * 0.5f};
  const Vec3 offset = camera.position() - kRest;
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(offset[axis], expected[axis], 1e-5f) << "axis " << axis;
  EXPECT_GT(glm::length(offset), 0.0f);
}

TEST_F(SystemFuncSwingCamera, FadesOutAndEndsExactlyAtRest) {
  const host::SequenceHandle shake = m.owner.start(SwingCamera(2.0f, 0.5f));
  float timeLeft = 0.5f;
  int steps = 1;
  while (shake.running() && steps < 20) {
    // The offset is noise of about +-0.5, scaled by the amplitude times the share of time left.
    const float bound = 0.75f * 2.0f * (timeLeft / 0.5f) + 1e-5f;
    const Vec3 offset = camera.position() - kRest;
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), bound) << "step " << steps;
    timeLeft -= 0.1f;
    m.frame();
    ++steps;
  }
  EXPECT_FALSE(shake.running());
  EXPECT_LE(steps, 7) << "five or six shaking steps at 0.1 s, then the end";
  EXPECT_EQ(camera.position(), kRest) << "exactly the rest position";
}

TEST_F(SystemFuncSwingCamera, NoTimeOnlyLogs) {
  const host::SequenceHandle shake = m.owner.start(SwingCamera(0.5f, 0));
  EXPECT_FALSE(shake.running());
  EXPECT_EQ(camera.position(), kRest);
  EXPECT_EQ(m.log.lines(), (std::vector<std::string>{"SwingCamera(0.5, 0)"}));
}

TEST_F(SystemFuncSwingCamera, LaterShakeRestsWhereTheFirstLeftTheCamera) {
  m.owner.start(SwingCamera(1.0f, 1.0f));
  m.frame();
  const Vec3 displaced = camera.position();
  ASSERT_NE(displaced, kRest);
  const host::SequenceHandle second = m.owner.start(SwingCamera(1.0f, 2.0f));
  while (second.running()) m.frame();
  EXPECT_EQ(camera.position(), displaced) << "whichever shake ends last puts the camera at its own rest";
}

}  // namespace
