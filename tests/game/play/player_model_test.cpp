// The human limits of the built-in player: its draws follow the distributions asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/play/player_model.h"

namespace {

double medianOf(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

double spreadOfLog(const std::vector<double>& values) {
  double sum = 0, squares = 0;
  for (double v : values) sum += std::log(v);
  const double mean = sum / values.size();
  for (double v : values) squares += (std::log(v) - mean) * (std::log(v) - mean);
  return std::sqrt(squares / (values.size() - 1));
}

TEST(PlayerDraws, ReactionAndHoldTimesHaveTheMedianAndSpreadAskedFor) {
  struct Case {
    float median, spread;
  };
  for (const Case c : {Case{0.25f, 0.15f}, Case{0.4f, 0.35f}, Case{0.12f, 0.05f}}) {
    game::PlayerModel model = *game::playerModelNamed("casual");
    model.reactionMedian = model.holdMedian = c.median;
    model.reactionSpread = model.holdSpread = c.spread;
    game::PlayerDraws draws(model, 42);
    std::vector<double> reactions, holds;
    for (int i = 0; i < 20000; ++i) {
      reactions.push_back(draws.reactionTime());
      holds.push_back(draws.holdTime());
    }
    for (const auto* sample : {&reactions, &holds}) {
      // With 20,000 draws the standard error of the median is under 0.4% of it, that of the spread 0.5%.
      EXPECT_NEAR(medianOf(*sample), c.median, c.median * 0.01) << c.median;
      EXPECT_NEAR(spreadOfLog(*sample), c.spread, c.spread * 0.03) << c.spread;
      EXPECT_GT(*std::min_element(sample->begin(), sample->end()), 0);
    }
  }
}

TEST(PlayerDraws, SlipsComeAsOftenAndAsFarAsAsked) {
  game::PlayerModel model = *game::playerModelNamed("novice");
  model.slipChance = 0.1f;
  model.slipSeconds = 0.2f;
  game::PlayerDraws draws(model, 7);
  int slips = 0, early = 0;
  for (int i = 0; i < 20000; ++i) {
    const float s = draws.slip();
    if (s == 0) continue;
    ++slips;
    early += s < 0;
    EXPECT_GE(std::fabs(s), 0.1f - 1e-6f);
    EXPECT_LE(std::fabs(s), 0.2f + 1e-6f);
  }
  EXPECT_NEAR(slips, 2000, 150);
  EXPECT_NEAR(early, slips / 2, 120);
}

// The n-th aimed press of many players: its errors across players show how practice and correction act.
std::vector<std::vector<double>> aimedErrorsByPress(const game::PlayerModel& model, int presses) {
  std::vector<std::vector<double>> byPress(static_cast<std::size_t>(presses));
  for (std::uint64_t seed = 0; seed < 4000; ++seed) {
    game::PlayerDraws draws(model, seed);
    for (auto& errors : byPress) errors.push_back(draws.aimedPressError());
  }
  return byPress;
}

TEST(PlayerDraws, PracticeNarrowsTheSpreadOfAimedPresses) {
  game::PlayerModel model = *game::playerModelNamed("casual");
  model.reactionSpread = 0.2f;
  model.biasSpread = model.correction = 0;
  model.practisedShare = 0.5f;
  model.practicePresses = 10;
  const auto byPress = aimedErrorsByPress(model, 60);
  const auto spreadAt = [&](int press) {
    std::vector<double> reactions;
    for (double e : byPress[static_cast<std::size_t>(press)]) reactions.push_back(e + model.reactionMedian);
    return spreadOfLog(reactions);
  };
  // 0.2 at the first press, 0.2 * (0.5 + 0.5 / e) at the tenth, settling at 0.1.
  EXPECT_NEAR(spreadAt(0), 0.2, 0.01);
  EXPECT_NEAR(spreadAt(10), 0.2 * (0.5 + 0.5 * std::exp(-1.0)), 0.01);
  EXPECT_NEAR(spreadAt(59), 0.1, 0.006);
  // The median stays: the error is reaction minus median, centred on 0.
  EXPECT_NEAR(medianOf(byPress[59]), 0, 0.002);
}

TEST(PlayerDraws, APressCorrectsTheAimAfterAnEarlyOrLateOne) {
  game::PlayerModel model = *game::playerModelNamed("casual");
  model.reactionSpread = 0.01f;  // the constant error dominates
  model.practisedShare = 1;
  model.biasSpread = 0.05f;
  const auto meanSize = [](const std::vector<double>& errors) {
    double sum = 0;
    for (double e : errors) sum += std::fabs(e);
    return sum / errors.size();
  };
  struct Case {
    float correction;
    double lowest, highest;  // the mean error size at the eleventh press over that of the first
  };
  // A normal of sigma 0.05 has a mean size of 0.05 * sqrt(2 / pi) = 0.040. Corrected, what is left
  // after ten presses is the reaction's own scatter (about 2.5 ms), some 6% of the first error.
  for (const Case c : {Case{0, 0.95, 1.05}, Case{0.3f, 0.03, 0.1}, Case{0.6f, 0.03, 0.1}}) {
    model.correction = c.correction;
    const auto byPress = aimedErrorsByPress(model, 11);
    EXPECT_NEAR(meanSize(byPress[0]), 0.040, 0.002) << c.correction;
    const double left = meanSize(byPress[10]) / meanSize(byPress[0]);
    EXPECT_GE(left, c.lowest) << c.correction;
    EXPECT_LE(left, c.highest) << c.correction;
  }
  // Each player's next press moves against its last error: late, then earlier.
  model.correction = 0.5f;
  const auto byPress = aimedErrorsByPress(model, 2);
  int against = 0;
  for (std::size_t i = 0; i < byPress[0].size(); ++i)
    against += (byPress[1][i] - byPress[0][i]) * byPress[0][i] < 0;
  EXPECT_GT(against, static_cast<int>(byPress[0].size() * 0.95));
}

TEST(PlayerDraws, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers) {
  const game::PlayerModel model = *game::playerModelNamed("casual");
  game::PlayerDraws a(model, 5), b(model, 5), c(model, 6);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    const float x = a.reactionTime();
    EXPECT_EQ(x, b.reactionTime());
    differ += x != c.reactionTime();
  }
  EXPECT_GT(differ, 90);
}

}  // namespace
