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
