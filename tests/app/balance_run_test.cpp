// Balance runs: games of the built-in player in worker processes, one JSON line each.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "app/balance_run.h"
#include "test_support.h"

namespace {

using nlohmann::json;

app::RunOptions balanceOptions(const std::string& skill) {
  return app::parseCommandLine({"--balance", "1", "--players", "1", "--skill", skill, "--out", "unused"});
}

std::vector<json> run(const std::vector<app::BalanceJob>& jobs, const std::function<std::string(const app::BalanceJob&)>& play,
                      app::BalanceTally* tally = nullptr) {
  std::vector<json> lines;
  const app::BalanceTally t = app::runBalanceJobs(jobs, 4, play, [&](const std::string& l) { lines.push_back(json::parse(l)); });
  if (tally) *tally = t;
  return lines;
}

std::vector<app::BalanceJob> jobsFor(const std::string& skill, int firstLevel, int lastLevel, int seeds) {
  std::vector<app::BalanceJob> jobs;
  for (int level = firstLevel; level <= lastLevel; ++level)
    for (int seed = 1; seed <= seeds; ++seed) jobs.push_back({{level, static_cast<std::uint64_t>(level * 100 + seed)}, skill});
  return jobs;
}

TEST(BalanceRun, TheSameSeedGivesTheSameGameAndAnotherSeedAnother) {
  const app::RunOptions options = balanceOptions("casual");
  const auto lines = run({{{2, 11}, "casual"}, {{2, 11}, "casual"}, {{2, 12}, "casual"}},
                         [&](const app::BalanceJob& job) { return app::playBalanceGame(options, job.game); });
  ASSERT_EQ(lines.size(), 3u);
  std::multiset<std::string> bySeed11, bySeed12;
  for (const json& line : lines) (line["seed"] == 11 ? bySeed11 : bySeed12).insert(line.dump());
  ASSERT_EQ(bySeed11.size(), 2u);
  EXPECT_EQ(*bySeed11.begin(), *bySeed11.rbegin());
  EXPECT_NE(json::parse(*bySeed11.begin())["frames"], json::parse(*bySeed12.begin())["frames"]);
}

TEST(BalanceRun, ATuningOverrideReachesTheGames) {
  app::RunOptions options = balanceOptions("expert");
  options.engine.overrides = {{"MasterData", "laneSpeed", "5"}};
  const json standard = json::parse(app::playBalanceGame(options, {1, 7}));
  options.engine.overrides = {{"MasterData", "laneSpeed", "2.5"}};
  const json slow = json::parse(app::playBalanceGame(options, {1, 7}));
  // Half the belt speed: the boards reach the drop point half as often, so the same pieces (same
  // seed) take clearly longer to place; making a piece takes the same time as before.
  ASSERT_EQ(standard["result"], "cleared");
  ASSERT_EQ(slow["result"], "cleared");
  EXPECT_EQ(slow["money"], standard["money"]);
  EXPECT_GT(slow["seconds"].get<double>(), 1.25 * standard["seconds"].get<double>()) << standard << slow;
}

TEST(BalanceRun, TheNoviceFailsMoreOftenThanTheExpert) {
  std::map<std::string, int> cleared, failed;
  for (const std::string skill : {"novice", "expert"}) {
    const app::RunOptions options = balanceOptions(skill);
    for (const json& line : run(jobsFor(skill, 1, 3, 6),
                                [&](const app::BalanceJob& job) { return app::playBalanceGame(options, job.game); })) {
      EXPECT_EQ(line["skill"], skill);
      cleared[skill] += line["result"] == "cleared";
      failed[skill] += line["result"] == "failed";
      EXPECT_LE(line["placed"].get<int>(), line["required"].get<int>());
      EXPECT_EQ(line["misses"], line["placedBeforeMiss"].size());
    }
  }
  EXPECT_GT(failed["novice"], failed["expert"]);
  EXPECT_LT(cleared["novice"], cleared["expert"]);
  EXPECT_GT(cleared["expert"], 0);
}

TEST(BalanceRun, HoldingThroughRunsOfBoardsBuildsTensionFasterAtARisk) {
  // Tension levels reached per piece placed, and misses per piece: a finger held through a run of
  // boards keeps the gauge filling, and the placings that follow land wherever the belt is.
  std::map<float, double> tension, misses, placed;
  for (const float chance : {0.0f, 1.0f}) {
    app::RunOptions options = balanceOptions("expert");
    options.player.holdThroughChance = chance;
    for (const json& line : run(jobsFor("expert", 5, 5, 8),
                                [&](const app::BalanceJob& job) { return app::playBalanceGame(options, job.game); })) {
      tension[chance] += line["tension"].get<double>();
      misses[chance] += line["misses"].get<double>();
      placed[chance] += line["placed"].get<double>();
    }
  }
  EXPECT_GT(tension[1.0f] / placed[1.0f], 1.5 * tension[0.0f] / placed[0.0f]);
  EXPECT_GT(misses[1.0f] / placed[1.0f], misses[0.0f] / placed[0.0f]);
}

TEST(BalanceRun, ACrashOrAnErrorInOneGameIsRecordedAndTheOthersGoOn) {
  app::BalanceTally tally;
  const auto lines = run(jobsFor("casual", 1, 1, 6), [](const app::BalanceJob& job) -> std::string {
    if (job.game.seed == 102) std::abort();
    if (job.game.seed == 104) throw std::runtime_error("no such record");
    return json{{"level", job.game.level}, {"seed", job.game.seed}, {"result", "cleared"}}.dump();
  }, &tally);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(tally.games, 6u);
  EXPECT_EQ(tally.broken, 2u);
  std::map<int, json> bySeed;
  for (const json& line : lines) bySeed[line["seed"].get<int>()] = line;
  EXPECT_EQ(bySeed[102]["result"], "crashed");
  EXPECT_EQ(bySeed[102]["skill"], "casual");
  EXPECT_NE(bySeed[102]["error"].get<std::string>().find("signal " + std::to_string(SIGABRT)), std::string::npos)
      << bySeed[102];
  EXPECT_EQ(bySeed[104]["result"], "error");
  EXPECT_EQ(bySeed[104]["error"], "no such record");
  for (int seed : {101, 103, 105, 106}) EXPECT_EQ(bySeed[seed]["result"], "cleared") << seed;
}

TEST(BalanceRun, TheCommandWritesOneLinePerGame) {
  test::TempDir out;
  const std::string command = std::string(SUSHI_BINARY) + " --balance 2-3 --players 3 --skill expert --jobs 3 --out " +
                              (out.path() / "run").string() + " > " + (out.path() / "stdout.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out.path() / "run" / "games.jsonl");
  std::set<std::pair<int, std::uint64_t>> games;
  for (std::string text; std::getline(in, text);) {
    const json line = json::parse(text);
    for (const char* key : {"level", "skill", "seed", "result", "frames", "seconds", "required", "placed", "misses",
                            "placedBeforeMiss", "tension", "money", "continues"})
      EXPECT_TRUE(line.contains(key)) << key << " in " << text;
    EXPECT_TRUE(line["result"] == "cleared" || line["result"] == "failed") << text;
    EXPECT_EQ(line["skill"], "expert");
    games.insert({line["level"].get<int>(), line["seed"].get<std::uint64_t>()});
  }
  EXPECT_EQ(games.size(), 6u);
  EXPECT_EQ(std::set<int>({games.begin()->first, games.rbegin()->first}), std::set<int>({2, 3}));
}

}  // namespace
