// Particle clean-up: destruction or deactivation once every system has burnt out.
#include <gtest/gtest.h>

#include <optional>

#include "game/motion/particle_effects.h"
#include "host/render/particle_system.h"
#include "motion_fixture.h"

namespace {

using game::SystemFunc::ParticleActivate;
using game::SystemFunc::ParticleDestroy;

struct SystemFuncParticles : ::testing::Test {
  // One burst of particles living 1 s, from a system on `node` that plays when it is enabled.
  host::ParticleSystem& burst(host::Node& node) {
    // The system is added while the node is off, so that it does not start playing before its
    // settings are filled in. Restoring the earlier state enables it with the finished settings,
    // and a node that was off stays off.
    const bool wasActive = node.activeSelf();
    node.setActive(false);
    auto& system = node.addComponent<host::ParticleSystem>();
    host::ParticleSettings& s = system.settings();
    s.looping = false;
    s.duration = 0.2f;
    // With no steady rate the five particles at time 0 are the whole emission, which makes the
    // moment of burning out predictable.
    s.rateOverTime = 0;
    s.burstTimes = {0};
    s.burstCounts = {5};
    s.startLifetime = {1, 1};
    node.setActive(wasActive);
    return system;
  }
  // Whether every system on `node` and below is dead after the last frame's simulation.
  static bool allDead(host::Node& node) {
    for (auto* s : node.getComponentsInChildren<host::ParticleSystem>(true))
      if (s->isAlive()) return false;
    return true;
  }
  motion_test::MotionFixture m{0.1f};
};

TEST_F(SystemFuncParticles, DestroyComesOneFrameAfterTheFirstFrameWithEverySystemDead) {
  host::Node& flash = m.node("Flash");
  burst(flash);
  // The lifetime is raised after burst() has enabled the system but before the first frame
  // simulates it, so the child's particles are born with 1.5 s and outlive the parent's.
  burst(m.node("Sparks", &flash)).settings().startLifetime = {1.5f, 1.5f};
  const host::NodeRef ref = &flash;
  m.frame();  // the bursts go off in their first simulation
  m.owner.start(ParticleDestroy(ref));
  std::optional<int> firstDeadFrame;
  for (int frame = 1; frame <= 40 && ref; ++frame) {
    m.frame();
    // The ref is tested before `flash` is used again, because that reference dangles once the node
    // is destroyed.
    if (!ref) {
      ASSERT_TRUE(firstDeadFrame) << "destroyed while a system was alive";
      // If the last particle dies in frame 15, the sequence sees it in frame 16 and the node is
      // gone after frame 17.
      EXPECT_EQ(frame, *firstDeadFrame + 2) << "looked at in the next frame, destroyed in the one after";
      break;
    }
    if (!firstDeadFrame && allDead(flash)) firstDeadFrame = frame;
  }
  EXPECT_FALSE(ref);
  ASSERT_TRUE(firstDeadFrame);
  // A life of 1.5 s is 15 frames of 0.1 s, and one frame has already run before the counting
  // starts.
  EXPECT_GE(*firstDeadFrame, 14) << "the child's particles live 1.5 s";
  EXPECT_EQ(m.log.lines(), (std::vector<std::string>{"ParticleDestroy(Flash (Node))"}));
}

TEST_F(SystemFuncParticles, InactiveNodeGoesInTheFirstStepAndABareNodeInTheSecond) {
  host::Node& hidden = m.node("Hidden");
  burst(hidden);
  hidden.setActive(false);
  host::Node& bare = m.node("Bare");
  const host::NodeRef hiddenRef = &hidden, bareRef = &bare;
  const host::SequenceHandle first = m.owner.start(ParticleDestroy(hiddenRef));
  const host::SequenceHandle second = m.owner.start(ParticleDestroy(bareRef));
  EXPECT_FALSE(first.running());
  // The node is only marked here and still exists until the next frame, so `hidden` may still be
  // read. After that frame just the refs can be asked.
  EXPECT_TRUE(hidden.destroyPending()) << "destroyed in the first step";
  EXPECT_TRUE(second.running());
  EXPECT_FALSE(bare.destroyPending()) << "the first step only looks";
  m.frame();
  EXPECT_FALSE(hiddenRef);
  EXPECT_FALSE(bareRef) << "destroyed in the second step";
  EXPECT_FALSE(second.running());
}

TEST_F(SystemFuncParticles, ActivateFalseStopsEmissionAndHidesTheNodeOnceBurntOut) {
  host::Node& confetti = m.node("Confetti");
  host::ParticleSystem& system = burst(confetti);
  // A looping system with a steady rate would not burn out by itself, so the test passes only if
  // the sequence really stops the emission.
  system.settings().looping = true;
  system.settings().rateOverTime = 50;
  m.frame();
  ASSERT_GT(system.particleCount(), 0u);
  const host::SequenceHandle h = m.owner.start(ParticleActivate(&confetti, false));
  EXPECT_FALSE(system.isEmitting()) << "emission stops at once";
  int frames = 0;
  while (h.running() && frames < 40) {
    // The node has to stay on while particles are left, or they would vanish at once instead of
    // fading out.
    EXPECT_TRUE(confetti.activeSelf());
    m.frame();
    ++frames;
  }
  EXPECT_FALSE(confetti.activeSelf());
  EXPECT_EQ(system.particleCount(), 0u);
  EXPECT_GE(frames, 10) << "the live particles had up to 1 s to go";
  EXPECT_LT(frames, 40);
}

TEST_F(SystemFuncParticles, ActivateTrueShowsTheNodeAndPlaysEverySystemBelow) {
  host::Node& confetti = m.node("Confetti");
  host::ParticleSystem& top = burst(confetti);
  host::ParticleSystem& below = burst(m.node("Below", &confetti));
  // Both systems are stopped and kept from playing when enabled, so that emission seen later comes
  // from ParticleActivate and not merely from the node being switched on.
  for (host::ParticleSystem* s : {&top, &below}) {
    s->settings().playOnEnable = false;
    s->stopEmitting();
  }
  confetti.setActive(false);
  const host::SequenceHandle h = m.owner.start(ParticleActivate(&confetti, true));
  EXPECT_FALSE(h.running()) << "ends at once";
  EXPECT_TRUE(confetti.activeSelf());
  EXPECT_TRUE(top.isEmitting());
  EXPECT_TRUE(below.isEmitting());
  EXPECT_EQ(m.log.lines(), (std::vector<std::string>{"ParticleActivate(Confetti (Node), True)"}));
}

}  // namespace
