#include <gtest/gtest.h>

#include <vector>

#include "host/node.h"
#include "host/render/particle_system.h"
#include "test_support.h"

namespace {

using host::ParticleSettings;
using host::ParticleSystem;

// A headless engine on a 0.1 s step: particle systems simulate without a window.
class ParticleTest : public testing::Test {
 protected:
  ParticleSystem& system(const ParticleSettings& settings, host::Node* parent = nullptr, const std::string& name = "Effect") {
    host::Node& node = h.engine.scene().createNode(name);
    if (parent) node.setParent(parent, false);
    ParticleSystem& ps = node.addComponent<ParticleSystem>();
    ps.settings() = settings;
    return ps;
  }
  // The frames run until the system is no longer alive; -1 if it still is after `limit` frames.
  int framesUntilDead(const ParticleSystem& ps, int limit = 200) {
    for (int frame = 1; frame <= limit; ++frame) {
      h.engine.runFrame();
      if (!ps.isAlive()) return frame;
    }
    return -1;
  }
  static ParticleSettings burst(int count, float lifetime) {
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = false;
    s.rateOverTime = 0;
    s.burstTimes = {0};
    s.burstCounts = {static_cast<float>(count)};
    s.startLifetime = {lifetime, lifetime};
    s.startSpeed = {1, 1};
    return s;
  }
  test::HeadlessEngine h{0.1f};
};

TEST_F(ParticleTest, ABurstIsAliveUntilItsLastParticleDies) {
  ParticleSystem& ps = system(burst(30, 0.95f));
  // Playing on creation makes it alive before a single frame has run.
  EXPECT_TRUE(ps.isAlive());
  h.engine.runFrame();
  EXPECT_EQ(ps.particleCount(), 30u);
  // Emission ends with the 0.5 s cycle; the particles, born in the first frame, age 0.1 s per
  // frame from the next one on and are gone once 0.95 s old.
  const int dead = framesUntilDead(ps);
  EXPECT_EQ(dead, 10);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isEmitting());
}

TEST_F(ParticleTest, StopEmittingLetsTheLiveParticlesDieOut) {
  ParticleSettings s;
  s.rateOverTime = 20;
  s.looping = true;
  s.startLifetime = {0.45f, 0.45f};
  ParticleSystem& ps = system(s);
  for (int i = 0; i < 10; ++i) h.engine.runFrame();
  ASSERT_TRUE(ps.isAlive()) << "a looping emitter never ends by itself";
  const std::size_t before = ps.particleCount();
  EXPECT_EQ(before, 10u);  // two per frame, each living through five frames

  ps.stopEmitting();
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isAlive());
  h.engine.runFrame();
  EXPECT_LE(ps.particleCount(), before) << "no new particles after the stop";
  EXPECT_GT(ps.particleCount(), 0u) << "the live ones are not killed by the stop";
  EXPECT_EQ(framesUntilDead(ps), 4);  // the youngest, born in the frame before the stop, lasts five frames

  ps.play();
  EXPECT_TRUE(ps.isAlive());
  h.engine.runFrame();
  EXPECT_GT(ps.particleCount(), 0u) << "play starts a new cycle";
}

TEST_F(ParticleTest, AliveTestCountsOnlyTheSystemsOwnParticles) {
  ParticleSystem& parent = system(burst(5, 0.2f), nullptr, "Parent");
  ParticleSystem& child = system(burst(5, 3.0f), &parent.node(), "Child");
  for (int i = 0; i < 10; ++i) h.engine.runFrame();
  EXPECT_FALSE(parent.isAlive());
  EXPECT_TRUE(child.isAlive());

  // Playing the parent also plays the systems below it; each still answers for itself.
  child.clear();
  child.stopEmitting();
  ASSERT_FALSE(child.isAlive());
  parent.play();
  EXPECT_TRUE(parent.isAlive());
  EXPECT_TRUE(child.isAlive());

  parent.stopEmitting();
  child.stopEmitting();
  parent.play(false);
  EXPECT_TRUE(parent.isAlive());
  EXPECT_FALSE(child.isAlive());
}

TEST_F(ParticleTest, RunsOnTheScaledClockAndStandsStillAtTimeScaleZero) {
  ParticleSettings s = burst(3, 0.25f);
  s.duration = 0.1f;  // emission is over after the first frame
  ParticleSystem& ps = system(s);
  h.engine.runFrame();
  h.engine.clock().setTimeScale(0);
  for (int i = 0; i < 50; ++i) h.engine.runFrame();
  EXPECT_EQ(ps.particleCount(), 3u);
  h.engine.clock().setTimeScale(1);
  EXPECT_EQ(framesUntilDead(ps), 3);
}

TEST_F(ParticleTest, RateAndRepeatedBurstsEmitTheExpectedCounts) {
  ParticleSettings s;
  s.duration = 1;
  s.looping = true;
  s.rateOverTime = 5;  // half a particle per 0.1 s frame
  s.burstTimes = {0, 0.5f};
  s.burstCounts = {10, 4};
  s.startLifetime = {100, 100};
  ParticleSystem& ps = system(s);
  for (int i = 0; i < 19; ++i) h.engine.runFrame();  // 1.9 s: all of the first cycle, most of the second
  // Rate: 5 per second for 1.9 s gives 9 whole particles; bursts: 10 + 4 in each cycle.
  EXPECT_EQ(ps.particleCount(), 9u + 2 * 14u);
}

TEST_F(ParticleTest, LocalParticlesFollowTheirNodeWorldParticlesStayBehind) {
  ParticleSettings s = burst(4, 10);
  s.startSpeed = {0, 0};
  s.startSize = {0.5f, 0.5f};
  ParticleSystem& local = system(s, nullptr, "Local");
  s.simulationSpace = ParticleSettings::Space::World;
  ParticleSystem& world = system(s, nullptr, "World");
  h.engine.runFrame();
  local.node().setPosition({5, 0, 0});
  world.node().setPosition({5, 0, 0});
  h.engine.runFrame();

  EXPECT_NEAR(local.bounds().center.x, 5, 1e-4f);
  EXPECT_NEAR(world.bounds().center.x, 0, 1e-4f);
  // Each particle counts as a cube of its size.
  EXPECT_NEAR(world.bounds().extents.y, 0.25f, 1e-4f);
}

TEST_F(ParticleTest, GravityPullsAlongWorldDownAndBoundsFollowTheParticles) {
  ParticleSettings s = burst(1, 10);
  s.startSpeed = {0, 0};
  s.gravity = {0, -10, 0};
  ParticleSystem& ps = system(s);
  ps.node().setEulerAngles({0, 0, 90});  // gravity keeps to world axes whatever the node's turn
  h.engine.runFrame();                    // born
  for (int i = 0; i < 10; ++i) h.engine.runFrame();
  // Semi-implicit Euler at 0.1 s: y = -10 x 0.1^2 x (1 + 2 + ... + 10) = -5.5.
  EXPECT_NEAR(ps.bounds().center.y, -5.5f, 1e-3f);
  EXPECT_NEAR(ps.bounds().center.x, 0, 1e-3f);
}

TEST_F(ParticleTest, EmptySystemsBoundIsAPointAtTheNode) {
  ParticleSettings s = burst(0, 1);
  ParticleSystem& ps = system(s);
  ps.node().setPosition({1, 2, 3});
  const host::Bounds b = ps.bounds();
  EXPECT_EQ(b.center, host::Vec3(1, 2, 3));
  EXPECT_EQ(b.extents, host::Vec3(0, 0, 0));
}

TEST(ParticleSystem, TheSameRunGivesTheSameParticles) {
  auto run = [] {
    test::HeadlessEngine again(0.1f);
    host::Node& node = again.engine.scene().createNode("Effect");
    ParticleSystem& ps = node.addComponent<ParticleSystem>();
    ps.settings().looping = false;
    ps.settings().rateOverTime = 0;
    ps.settings().burstTimes = {0};
    ps.settings().burstCounts = {20};
    ps.settings().startSpeed = {0.5f, 3};
    ps.settings().shape = ParticleSettings::EmitterShape::Sphere;
    ps.settings().shapeRadius = 1;
    for (int i = 0; i < 5; ++i) again.engine.runFrame();
    std::vector<ParticleSystem::Billboard> out;
    ps.appendBillboards(out);
    return out;
  };
  const auto first = run();
  const auto second = run();
  ASSERT_EQ(first.size(), 20u);
  ASSERT_EQ(second.size(), first.size());
  bool spread = false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, second[i].position);
    spread |= first[i].position != first[0].position;
  }
  EXPECT_TRUE(spread);
}

}  // namespace
