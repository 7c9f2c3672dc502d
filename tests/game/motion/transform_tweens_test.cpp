// Moves and turns frame by frame at a steady 0.1 s step, their durations and their early ends.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "game/motion/system_func.h"
#include "motion_fixture.h"

namespace {

using namespace game::SystemFunc;
using host::Vec3;

struct ProgressCase {
  EaseType ease;
  // Fraction of the way on each of the first five steps; the sixth step ends exactly at the target.
  std::vector<float> fractions;
  bool insideRunner;
  friend std::ostream& operator<<(std::ostream& out, const ProgressCase& c) {
    return out << EaseTypeText(c.ease) << (c.insideRunner ? " inside a runner" : "");
  }
};

const std::vector<float> kLinear{0, 0.2f, 0.4f, 0.6f, 0.8f};
const std::vector<float> kEaseIn{0, 0.309017f, 0.587785f, 0.809017f, 0.951057f};
const std::vector<float> kEaseOut{0, 0.048943f, 0.190983f, 0.412215f, 0.690983f};
const std::vector<float> kEaseInOut{0, 0.095492f, 0.345492f, 0.654508f, 0.904508f};

class SystemFuncTweenProgress : public ::testing::TestWithParam<ProgressCase> {
 protected:
  // Starts the sequence (alone or as the one member of a runner) and samples after every step.
  template <class Sample>
  void runSteps(host::Sequence sequence, Sample sample) {
    const host::SequenceHandle handle =
        m.owner.start(GetParam().insideRunner ? MultiCoroutine(Members(std::move(sequence))) : std::move(sequence));
    for (std::size_t step = 0; step < GetParam().fractions.size(); ++step) {
      sample(step);
      EXPECT_TRUE(handle.running()) << "step " << step + 1;
      m.frame();
    }
    sample(GetParam().fractions.size());
    if (!GetParam().insideRunner) {
      EXPECT_FALSE(handle.running()) << "ends in its sixth step";
    }
  }

  motion_test::MotionFixture m{0.1f};
};

TEST_P(SystemFuncTweenProgress, MoveFollowsTheEasedFractionThenSnapsToTheEnd) {
  host::Node& piece = m.node("Piece");
  runSteps(MovePosition(&piece, BenchMark::Time, 0.5f, GetParam().ease, {{1, 0, 0}}), [&](std::size_t step) {
    const float expected = step < GetParam().fractions.size() ? GetParam().fractions[step] : 1.0f;
    EXPECT_NEAR(piece.position().x, expected, 1e-5f) << "step " << step + 1;
    EXPECT_EQ(piece.position().y, 0.0f);
  });
  EXPECT_EQ(piece.position(), Vec3(1, 0, 0)) << "exactly the target";
}

TEST_P(SystemFuncTweenProgress, TurnBlendsTheFacingsThenSnapsToTheDirection) {
  host::Node& chef = m.node("Chef");
  runSteps(RotateDirection(&chef, BenchMark::Time, 0.5f, GetParam().ease, {2, 0, 0}), [&](std::size_t step) {
    // The blend of +Z and +X at fraction f faces atan2(f, 1 - f) away from +Z.
    const float f = step < GetParam().fractions.size() ? GetParam().fractions[step] : 1.0f;
    const Vec3 forward = chef.forward();
    EXPECT_NEAR(std::atan2(forward.x, forward.z), std::atan2(f, 1 - f), 1e-4f) << "step " << step + 1;
  });
  EXPECT_NEAR(chef.forward().x, 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Curves, SystemFuncTweenProgress,
                         ::testing::Values(ProgressCase{EaseType::Linear, kLinear, false},
                                           ProgressCase{EaseType::EaseIn, kEaseIn, false},
                                           ProgressCase{EaseType::EaseOut, kEaseOut, false},
                                           ProgressCase{EaseType::EaseInOut, kEaseInOut, false},
                                           ProgressCase{EaseType::Linear, kLinear, true},
                                           ProgressCase{EaseType::EaseIn, kEaseIn, true}));

TEST(SystemFuncMotionRules, SpeedDurations) {
  const std::vector<Vec3> line{{0, 0, 0}, {0, 3, 0}};
  EXPECT_NEAR(MoveDuration(BenchMark::Speed, 2.0f, line), 1.5f, 1e-5f);
  EXPECT_EQ(MoveDuration(BenchMark::Time, 2.0f, line), 2.0f);
  EXPECT_EQ(MoveDuration(static_cast<BenchMark>(2), 2.0f, line), 0.0f);
  // A quarter turn per second, in radians, by 90 degrees: the degree factor makes this exactly 1.
  EXPECT_EQ(TurnDuration(BenchMark::Speed, 1.5707964f, 90.0f), 1.0f);
  EXPECT_EQ(TurnDuration(BenchMark::Time, 0.25f, 90.0f), 0.25f);
  EXPECT_EQ(TurnDuration(static_cast<BenchMark>(-1), 1.0f, 90.0f), 0.0f);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(kTurnDegreesPerRadian), 0x42652EE0u);
}

TEST(SystemFuncMotionRules, EasedFractionOutsideTheEnumerationIsNone) {
  EXPECT_FALSE(EasedFraction(static_cast<EaseType>(4), 0.1f, 1.0f));
  EXPECT_FALSE(EasedFraction(static_cast<EaseType>(-1), 0.1f, 1.0f));
  EXPECT_FLOAT_EQ(*EasedFraction(EaseType::EaseIn, 0.1f, 0.5f), std::sin(0.1f * 1.5707964f / 0.5f));
}

struct SystemFuncTweens : ::testing::Test {
  motion_test::MotionFixture m{0.1f};
};

TEST_F(SystemFuncTweens, SpeedTurnTakesTheAngleFromTheCurrentFacing) {
  // 90 degrees at a quarter turn per second lasts 1 s: ten moving steps at 0.1 s, the end in the eleventh.
  host::Node& chef = m.node("Chef");
  const host::SequenceHandle h = m.owner.start(RotateDirection(&chef, BenchMark::Speed, 1.5707964f, EaseType::Linear, {0, -1, 0}));
  for (int step = 1; step <= 10; ++step) {
    EXPECT_TRUE(h.running()) << step;
    m.frame();
  }
  EXPECT_FALSE(h.running());
  EXPECT_NEAR(chef.forward().y, -1.0f, 1e-6f);
}

TEST_F(SystemFuncTweens, SpeedMoveLastsPathLengthOverSpeed) {
  // 0.6 units at 2 units per second: 0.3 s, three moving steps.
  host::Node& piece = m.node("Piece");
  const host::SequenceHandle h =
      m.owner.start(MovePosition(&piece, BenchMark::Speed, 2.0f, EaseType::Linear, {{0.6f, 0, 0}}));
  m.frame();
  EXPECT_NEAR(piece.position().x, 0.2f, 1e-5f);
  m.frame();
  m.frame();
  EXPECT_FALSE(h.running());
  EXPECT_EQ(piece.position(), Vec3(0.6f, 0, 0));
}

TEST_F(SystemFuncTweens, MoveStartsFromWhereTheNodeStandsAndLogsItsArguments) {
  host::Node& piece = m.node("Piece");
  piece.setPosition({0, 2, 0});
  m.owner.start(MovePosition(&piece, BenchMark::Time, 0.4f, EaseType::Linear, {{2, 2, 0}, {4, 2, 0}}));
  m.frame();
  EXPECT_NEAR(piece.position().x, 1.0f, 1e-5f) << "a quarter of the way along the three-point path";
  EXPECT_NEAR(piece.position().y, 2.0f, 1e-5f);
  m.owner.start(RotateDirection(&piece, static_cast<BenchMark>(3), 30.0f, EaseType::EaseInOut, {0, 0, -0.5f}));
  EXPECT_EQ(m.log.lines(), (std::vector<std::string>{"MovePosition(Piece (Node), Time, 0.4, Linear, Vec3[])",
                                                      "RotateDirection(Piece (Node), 3, 30, EaseInOut, (0.0, 0.0, -0.5))"}));
}

struct JumpCase {
  const char* what;
  BenchMark benchMark;
  float value;
  EaseType ease;
};

TEST_F(SystemFuncTweens, UnknownCurveOrADurationThatIsNotAPositiveNumberJumpsToTheEndInTheFirstStep) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  for (const JumpCase& c : {JumpCase{"unknown EaseType", BenchMark::Time, 1, static_cast<EaseType>(7)},
                            JumpCase{"unknown BenchMark", static_cast<BenchMark>(5), 1, EaseType::Linear},
                            JumpCase{"zero duration", BenchMark::Time, 0, EaseType::EaseIn},
                            JumpCase{"negative duration", BenchMark::Time, -1, EaseType::EaseOut},
                            JumpCase{"infinite duration", BenchMark::Time, kInfinity, EaseType::Linear},
                            JumpCase{"no duration at all", BenchMark::Time, std::nanf(""), EaseType::Linear},
                            JumpCase{"speed 0", BenchMark::Speed, 0, EaseType::EaseIn}}) {
    host::Node& node = m.node("Target");
    const host::SequenceHandle move = m.owner.start(MovePosition(&node, c.benchMark, c.value, c.ease, {{5, 0, 0}}));
    const host::SequenceHandle turn = m.owner.start(RotateDirection(&node, c.benchMark, c.value, c.ease, {1, 0, 0}));
    EXPECT_FALSE(move.running()) << c.what;
    EXPECT_FALSE(turn.running()) << c.what;
    EXPECT_EQ(node.position(), Vec3(5, 0, 0)) << c.what;
    EXPECT_NEAR(node.forward().x, 1.0f, 1e-6f) << c.what;
  }
}

TEST_F(SystemFuncTweens, DeactivatedTargetGetsItsEndStateInThatFrame) {
  host::Node& parent = m.node("Parent");
  host::Node& chef = m.node("Chef", &parent);
  const host::SequenceHandle turn = m.owner.start(RotateDirection(&chef, BenchMark::Time, 1, EaseType::Linear, {0, 0, -1}));
  const host::SequenceHandle move = m.owner.start(MovePosition(&chef, BenchMark::Time, 1, EaseType::Linear, {{0, 5, 0}}));
  m.frame();
  EXPECT_LT(chef.position().y, 5.0f);
  parent.setActive(false);  // inactive in the hierarchy from the third step on
  m.frame();
  EXPECT_FALSE(turn.running());
  EXPECT_FALSE(move.running());
  EXPECT_NEAR(chef.forward().z, -1.0f, 1e-6f);
  EXPECT_EQ(chef.position(), Vec3(0, 5, 0));
}

TEST_F(SystemFuncTweens, DestroyedTargetEndsTheMotionUntouched) {
  host::Node& chef = m.node("Chef");
  const host::SequenceHandle turn = m.owner.start(RotateDirection(&chef, BenchMark::Time, 1, EaseType::Linear, {1, 0, 0}));
  const host::SequenceHandle move = m.owner.start(MovePosition(&chef, BenchMark::Time, 1, EaseType::Linear, {{0, 5, 0}}));
  m.frame();
  m.scene().destroy(chef);
  m.scene().flushDestroyed();
  m.frame();
  EXPECT_FALSE(turn.running());
  EXPECT_FALSE(move.running());
}

TEST_F(SystemFuncTweens, StoppedMoveLeavesTheNodeWhereItWas) {
  host::Node& piece = m.node("Piece");
  const host::SequenceHandle h = m.owner.start(MovePosition(&piece, BenchMark::Time, 0.5f, EaseType::Linear, {{1, 0, 0}}));
  m.frame();
  m.frame();
  m.owner.stop(h);
  m.frame();
  EXPECT_NEAR(piece.position().x, 0.4f, 1e-5f);
}

}  // namespace
