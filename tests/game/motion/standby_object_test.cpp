// Idle motions of scene nodes: the spin's turn and its pause at time scale 0, the hop's phase and
// its mid-air end, the noise drifts (their formula, a node without meshes, Fluid's shared offset),
// the swing, and the log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/motion/object_standby.h"
#include "host/perlin_noise.h"
#include "host/random.h"
#include "host/render/mesh_filter.h"
#include "motion_fixture.h"
#include "turn_measure.h"

namespace {

using game::SystemFunc::ObjectStandby;
using game::SystemFunc::ObjectStandbyType;
using host::Quat;
using host::Vec3;
using motion_test::TurnAbout;

struct SystemFuncObjectStandby : ::testing::Test {
  // A node whose mesh measures (1.2, 1.6, 0): an amplitude of exactly 2.
  host::Node& meshNode(const char* name) {
    host::Node& node = m.node(name);
    node.addComponent<host::MeshFilter>().setMesh(host::MeshShape::Box, Vec3{1.2f, 1.6f, 0.0f});
    return node;
  }
  motion_test::MotionFixture m{0.05f};
};

TEST_F(SystemFuncObjectStandby, SpinTurnsAQuarterInAQuarterSecondAboutItsOwnVerticalAxis) {
  host::Node& top = m.node("Top");
  const Quat start = host::eulerToQuat(Vec3{30, 0, 0});  // tilted, so "own axis" differs from world up
  top.setLocalRotation(start);
  const host::SequenceHandle spin = m.owner.start(ObjectStandby(&top, ObjectStandbyType::Spin));
  EXPECT_TRUE(m.log.contains("ObjectStandby(Top (Node), Spin)"));
  EXPECT_NEAR(TurnAbout(start, top.localRotation(), 1), 0.0f, 1e-4f);
  for (int frame = 0; frame < 5; ++frame) m.frame();
  EXPECT_NEAR(TurnAbout(start, top.localRotation(), 1), 90.0f, 1e-3f) << "0.25 s of scaled time";
  EXPECT_NEAR(TurnAbout(start, top.localRotation(), 0), 0.0f, 1e-3f);

  m.host.engine.clock().setTimeScale(0);
  m.frame();  // writes the time reached in the last scaled frame, then adds nothing
  const Quat paused = top.localRotation();
  for (int frame = 0; frame < 3; ++frame) m.frame();
  EXPECT_EQ(top.localRotation(), paused) << "time scale 0: it stands still";

  top.setActive(false);
  m.frame();
  EXPECT_FALSE(spin.running());
  EXPECT_EQ(top.localRotation(), start) << "the end step puts the start rotation back";
}

TEST(SystemFuncObjectBounce, RestartsFromTheStartHeightInsteadOfPassingPi) {
  motion_test::MotionFixture coarse{0.3f};
  host::Node& ball = coarse.node("Ball");
  ball.addComponent<host::MeshFilter>().setMesh(host::MeshShape::Box, Vec3{1.2f, 1.6f, 0.0f});
  ball.setPosition(Vec3{1, 2, 3});
  coarse.owner.start(ObjectStandby(&ball, ObjectStandbyType::Bounce));
  // Phases 0, 0.3 pi, 0.6 pi, 0.9 pi; 1.2 pi would pass pi, so the phase is set to 0 (not 0.2 pi).
  const float kPi = 3.1415927f;
  const float phases[] = {0, 0.3f * kPi, 0.6f * kPi, 0.9f * kPi, 0, 0.3f * kPi};
  for (float phase : phases) {
    EXPECT_NEAR(ball.position().y, 2.0f + 2.0f * std::sin(phase), 1e-4f) << "phase " << phase;
    EXPECT_FLOAT_EQ(ball.position().x, 1.0f);
    EXPECT_FLOAT_EQ(ball.position().z, 3.0f);
    coarse.frame();
  }
}

TEST_F(SystemFuncObjectStandby, BounceReachesTheAmplitudeAtHalfASecondAndStaysUpWhenEndedMidAir) {
  host::Node& ball = meshNode("Ball");
  const host::SequenceHandle bounce = m.owner.start(ObjectStandby(&ball, ObjectStandbyType::Bounce));
  for (int frame = 0; frame < 10; ++frame) m.frame();
  EXPECT_NEAR(ball.position().y, 2.0f, 1e-4f) << "phase pi/2 after 0.5 s, amplitude 2";
  ball.setActive(false);
  m.frame();
  EXPECT_FALSE(bounce.running());
  EXPECT_NEAR(ball.position().y, 2.0f, 1e-4f) << "nothing is put back";
}

struct DriftCase {
  ObjectStandbyType type;
  float clockFactor;
  Vec3 divisors;  // right, up, forward
  bool alsoScale;
};

class SystemFuncObjectDrift : public ::testing::TestWithParam<DriftCase> {
 protected:
  motion_test::MotionFixture m{0.05f};
};

TEST_P(SystemFuncObjectDrift, OffsetsByTheSeededNoiseTracksAndEndsExactlyAtTheStart) {
  const DriftCase c = GetParam();
  host::Node& jelly = m.node("Jelly");
  jelly.addComponent<host::MeshFilter>().setMesh(host::MeshShape::Box, Vec3{1.2f, 1.6f, 0.0f});
  const Vec3 startPosition{4, 5, 6}, startScale{1, 2, 3};
  jelly.setPosition(startPosition);
  jelly.setLocalScale(startScale);
  const float amplitude = glm::length(Vec3{1.2f, 1.6f, 0.0f} * startScale);  // the mesh as the world sees it

  host::Random::instance().seed(7);
  const Vec3 seed{256 * host::Random::instance().value01(), 256 * host::Random::instance().value01(),
                  256 * host::Random::instance().value01()};
  host::Random::instance().seed(7);
  const host::SequenceHandle drift = m.owner.start(ObjectStandby(&jelly, c.type));
  for (int frame = 0; frame < 6; ++frame) {
    const float t = c.clockFactor * m.host.engine.clock().time();
    const Vec3 expected{amplitude * (host::perlinNoise(t, seed.y) - 0.5f) / c.divisors.x,
                        amplitude * (host::perlinNoise(t, seed.z) - 0.5f) / c.divisors.y,
                        amplitude * (host::perlinNoise(t, seed.x) - 0.5f) / c.divisors.z};
    const Vec3 moved = jelly.position() - startPosition;
    const Vec3 grown = jelly.localScale() - startScale;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(moved[axis], expected[axis], 1e-5f) << "frame " << frame << " axis " << axis;
      EXPECT_NEAR(grown[axis], c.alsoScale ? moved[axis] : 0.0f, 1e-5f) << "frame " << frame << " axis " << axis;
    }
    m.frame();
  }
  EXPECT_NE(jelly.position(), startPosition) << "it did drift";
  jelly.setActive(false);
  m.frame();
  EXPECT_FALSE(drift.running());
  EXPECT_EQ(jelly.position(), startPosition);
  EXPECT_EQ(jelly.localScale(), startScale);
}

TEST_P(SystemFuncObjectDrift, ANodeWithoutMeshesKeepsStillButRunsUntilInactive) {
  host::Node& empty = m.node("Empty");
  empty.setPosition(Vec3{1, 2, 3});
  empty.setLocalScale(Vec3{2, 2, 2});
  const host::SequenceHandle drift = m.owner.start(ObjectStandby(&empty, GetParam().type));
  for (int frame = 0; frame < 20; ++frame) {
    m.frame();
    ASSERT_EQ(empty.position(), Vec3(1, 2, 3)) << "frame " << frame;
    ASSERT_EQ(empty.localScale(), Vec3(2, 2, 2)) << "frame " << frame;
  }
  EXPECT_TRUE(drift.running());
  empty.setActive(false);
  m.frame();
  EXPECT_FALSE(drift.running());
}

INSTANTIATE_TEST_SUITE_P(Types, SystemFuncObjectDrift,
                         ::testing::Values(DriftCase{ObjectStandbyType::Vibration, 30, {50, 50, 50}, false},
                                           DriftCase{ObjectStandbyType::Float, 0.5f, {8, 4, 8}, false},
                                           DriftCase{ObjectStandbyType::Fluid, 0.25f, {4, 4, 4}, true}),
                         [](const auto& info) { return game::SystemFunc::ObjectStandbyTypeText(info.param.type); });

TEST_F(SystemFuncObjectStandby, SwingWandersAboutItsOwnXAndZAxesOnly) {
  host::Node& lantern = m.node("Lantern");
  const Quat start = host::eulerToQuat(Vec3{0, 45, 0});
  lantern.setLocalRotation(start);
  host::Random::instance().seed(3);
  const float seedX = 256 * host::Random::instance().value01(), seedY = 256 * host::Random::instance().value01();
  host::Random::instance().seed(3);
  const host::SequenceHandle swing = m.owner.start(ObjectStandby(&lantern, ObjectStandbyType::Swing));
  for (int frame = 0; frame < 4; ++frame) {
    const float t = 0.5f * m.host.engine.clock().time();
    const Quat expected = start * host::eulerToQuat(Vec3{(host::perlinNoise(t, seedX) - 0.5f) * 60.0f, 0.0f,
                                                          (host::perlinNoise(t, seedY) - 0.5f) * 60.0f});
    EXPECT_NEAR(std::abs(glm::dot(lantern.localRotation(), expected)), 1.0f, 1e-6f) << "frame " << frame;
    m.frame();
  }
  lantern.setActive(false);
  m.frame();
  EXPECT_FALSE(swing.running());
  EXPECT_EQ(lantern.localRotation(), start);
}

TEST_F(SystemFuncObjectStandby, ATypeOutsideTheEnumerationLogsItsNumberAndLeavesTheNode) {
  host::Node& cube = meshNode("Cube");
  cube.setPosition(Vec3{1, 1, 1});
  const host::SequenceHandle idle = m.owner.start(ObjectStandby(&cube, static_cast<ObjectStandbyType>(7)));
  EXPECT_TRUE(m.log.contains("ObjectStandby(Cube (Node), 7)"));
  EXPECT_FALSE(idle.running());
  EXPECT_EQ(cube.position(), Vec3(1, 1, 1));
  EXPECT_EQ(cube.localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(SystemFuncObjectStandby, NothingHappensBeforeTheSequenceIsStarted) {
  host::Node& cube = meshNode("Cube");
  host::Sequence pending = ObjectStandby(&cube, ObjectStandbyType::Spin);
  m.frame();
  EXPECT_TRUE(m.log.lines().empty());
  m.owner.start(std::move(pending));
  EXPECT_TRUE(m.log.contains("ObjectStandby(Cube (Node), Spin)"));
}

}  // namespace
