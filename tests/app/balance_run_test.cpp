// Balance runs: games of the built-in player in worker processes, one JSON line each.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "app/balance_game.h"
#include "app/balance_run.h"
#include "app/balance_workers.h"
#include "test_support.h"

namespace {

using nlohmann::json;

app::RunOptions balanceOptions(const std::string& skill) {
  return app::parseCommandLine({"--balance", "1", "--players", "1", "--skill", skill, "--out", "unused"});
}

std::vector<json> run(const std::vector<app::BalanceGame>& games, const std::string& skill,
                      const std::function<std::string(const app::BalanceGame&)>& play, int workers = 4,
                      app::BalanceTally* tally = nullptr, double gameSeconds = 60) {
  std::vector<json> lines(games.size());
  const app::BalanceTally t = app::runBalanceJobs(
      games, skill, {.workers = workers, .gameSeconds = gameSeconds, .interrupted = {}},
      play, [&](std::size_t game, const std::string& l) { lines.at(game) = json::parse(l); });
  if (tally) *tally = t;
  return lines;
}

std::vector<app::BalanceGame> gamesFor(int firstLevel, int lastLevel, int seeds) {
  std::vector<app::BalanceGame> games;
  for (int level = firstLevel; level <= lastLevel; ++level)
    for (int seed = 1; seed <= seeds; ++seed) games.push_back({level, static_cast<std::uint64_t>(level * 100 + seed)});
  return games;
}

// A worker plays game after game on a fresh engine each: a game comes out the same whatever the
// worker played before it, and the same as in a worker of its own.
TEST(BalanceRun, AGameIsTheSameWhateverItsWorkerPlayedBefore) {
  const app::RunOptions options = balanceOptions("casual");
  const auto play = [&](const app::BalanceGame& game) { return app::playBalanceGame(options, game); };
  const std::vector<app::BalanceGame> games = {{2, 11}, {3, 12}, {2, 11}, {2, 13}};
  const auto oneWorker = run(games, "casual", play, 1);
  const auto fourWorkers = run(games, "casual", play, 4);
  EXPECT_EQ(oneWorker[0], oneWorker[2]);
  EXPECT_EQ(oneWorker, fourWorkers);
  EXPECT_NE(oneWorker[0]["frames"], oneWorker[3]["frames"]) << "another seed, another game";
}

TEST(BalanceRun, AWorkerPlaysManyGamesInOneProcess) {
  const auto lines = run(gamesFor(1, 1, 12), "casual",
                         [](const app::BalanceGame& game) { return json{{"seed", game.seed}, {"pid", getpid()}}.dump(); }, 3);
  std::set<int> pids;
  for (const json& line : lines) pids.insert(line["pid"].get<int>());
  EXPECT_LE(pids.size(), 3u);
  EXPECT_EQ(pids.count(getpid()), 0u) << "the games run in workers, not in the parent";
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
    for (const json& line : run(gamesFor(1, 3, 6), skill,
                                [&](const app::BalanceGame& game) { return app::playBalanceGame(options, game); })) {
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
    for (const json& line : run(gamesFor(5, 5, 8), "expert",
                                [&](const app::BalanceGame& game) { return app::playBalanceGame(options, game); }, 4)) {
      tension[chance] += line["tension"].get<double>();
      misses[chance] += line["misses"].get<double>();
      placed[chance] += line["placed"].get<double>();
    }
  }
  EXPECT_GT(tension[1.0f] / placed[1.0f], 1.5 * tension[0.0f] / placed[0.0f]);
  EXPECT_GT(misses[1.0f] / placed[1.0f], misses[0.0f] / placed[0.0f]);
}

TEST(BalanceRun, ACrashAnErrorOrATimeoutInOneGameIsRecordedAndTheOthersGoOn) {
  app::BalanceTally tally;
  const auto lines = run(gamesFor(1, 1, 7), "casual", [](const app::BalanceGame& game) -> std::string {
    if (game.seed == 102) std::abort();
    if (game.seed == 104) throw std::runtime_error("no such record");
    if (game.seed == 106) std::this_thread::sleep_for(std::chrono::seconds(30));
    return json{{"level", game.level}, {"seed", game.seed}, {"result", "cleared"}}.dump();
  }, 2, &tally, 0.5);
  EXPECT_EQ(tally.games, 7u);
  EXPECT_EQ(tally.crashed, 2u);
  EXPECT_EQ(tally.timedOut, 1u);
  EXPECT_EQ(tally.notPlayed, 0u);
  EXPECT_LT(tally.wallSeconds, 10) << "the sleeping game was stopped, not waited for";
  std::map<int, json> bySeed;
  for (const json& line : lines) bySeed[line["seed"].get<int>()] = line;
  EXPECT_EQ(bySeed[102]["result"], "crashed");
  EXPECT_EQ(bySeed[102]["skill"], "casual");
  EXPECT_NE(bySeed[102]["error"].get<std::string>().find("signal " + std::to_string(SIGABRT)), std::string::npos)
      << bySeed[102];
  EXPECT_EQ(bySeed[104]["result"], "error");
  EXPECT_EQ(bySeed[104]["error"], "no such record");
  EXPECT_EQ(bySeed[106]["result"], "timeout");
  for (int seed : {101, 103, 105, 107}) EXPECT_EQ(bySeed[seed]["result"], "cleared") << seed;
}

struct Finished {
  int exitCode;
  std::string output;  // stdout and stderr
};

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `sushi ARGS` through the shell (so ARGS may hold a `ulimit` in front: "sh -c" style).
Finished sushi(const test::TempDir& scratch, const std::string& args, const std::string& before = "") {
  const auto log = scratch.path() / "output.txt";
  const std::string command = before + std::string(SUSHI_BINARY) + " " + args + " > " + log.string() + " 2>&1";
  const int status = std::system(("sh -c '" + command + "'").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(log)};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BalanceRun, TheFolderHoldsOrderedLinesAndAManifestAndIsNeverOverwritten) {
  test::TempDir scratch;
  const auto dir = scratch.path() / "run";
  const std::string args = "--balance 2-3 --players 3 --skill expert --jobs 3 --seed 40 --set MasterData.laneSpeed=4.5 --out " + dir.string();
  const Finished first = sushi(scratch, args);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("6 of 6 games"), std::string::npos) << first.output;
  const std::string whole = readText(dir / "games.jsonl");
  std::vector<std::pair<int, std::uint64_t>> order;
  for (const std::string& text : linesOf(whole)) {
    const json line = json::parse(text);
    for (const char* key : {"level", "skill", "seed", "result", "frames", "seconds", "required", "placed", "misses",
                            "placedBeforeMiss", "tension", "money", "continues"})
      EXPECT_TRUE(line.contains(key)) << key << " in " << text;
    EXPECT_TRUE(line["result"] == "cleared" || line["result"] == "failed") << text;
    order.emplace_back(line["level"].get<int>(), line["seed"].get<std::uint64_t>());
  }
  const std::vector<std::pair<int, std::uint64_t>> expected = {{2, 41}, {2, 42}, {2, 43}, {3, 44}, {3, 45}, {3, 46}};
  EXPECT_EQ(order, expected) << "by level, then seed, whatever order the games ended in";

  const json manifest = json::parse(readText(dir / "manifest.json"));
  EXPECT_FALSE(manifest["commit"].get<std::string>().empty());
  EXPECT_EQ(manifest["commandLine"].back(), dir.string());
  EXPECT_EQ(manifest["run"]["overrides"], json::array({"MasterData.laneSpeed=4.5"}));
  EXPECT_EQ(manifest["run"]["seedBase"], 40);
  EXPECT_NEAR(manifest["run"]["frameTime"].get<double>(), 1.0 / 30, 1e-6);
  EXPECT_NEAR(manifest["run"]["player"]["reactionMedian"].get<double>(), 0.22, 1e-6);

  // The same command again, or a resume of another run, touches nothing.
  const Finished again = sushi(scratch, args);
  EXPECT_EQ(again.exitCode, 2);
  EXPECT_NE(again.output.find("--resume"), std::string::npos) << again.output;
  const Finished other = sushi(scratch, "--resume " + std::string(args).replace(args.find("4.5"), 3, "4"));
  EXPECT_EQ(other.exitCode, 2);
  EXPECT_NE(other.output.find("another run"), std::string::npos) << other.output;
  EXPECT_EQ(readText(dir / "games.jsonl"), whole);

  // Games missing from the folder (a run cut short) are played on resume, and the folder ends
  // equal to the whole run.
  const auto lines = linesOf(whole);
  std::ofstream(dir / "games.jsonl", std::ios::trunc) << lines[0] << '\n' << lines[2] << '\n' << lines[3] << '\n' << lines[5] << '\n';
  const Finished resumed = sushi(scratch, "--resume " + args);
  EXPECT_EQ(resumed.exitCode, 0) << resumed.output;
  EXPECT_NE(resumed.output.find("2 of 2 games"), std::string::npos) << resumed.output;
  EXPECT_EQ(readText(dir / "games.jsonl"), whole);
  EXPECT_EQ(json::parse(readText(dir / "manifest.json"))["resumedBy"].size(), 1u);

  // A line that belongs to no game of the run is named by file and line, and nothing is played.
  std::ofstream(dir / "games.jsonl", std::ios::app) << R"({"level": 9, "seed": 3, "skill": "expert"})" << '\n';
  const Finished foreign = sushi(scratch, "--resume " + args);
  EXPECT_EQ(foreign.exitCode, 2);
  EXPECT_NE(foreign.output.find("games.jsonl:7: not a game of this run"), std::string::npos) << foreign.output;
}

TEST(BalanceRun, CtrlCStopsWithTheSummaryOfWhatFinishedAndResumeCompletesTheRun) {
  test::TempDir scratch;
  const auto dir = scratch.path() / "run";
  const std::vector<std::string> args = {SUSHI_BINARY, "--balance", "1-2", "--players", "20", "--skill", "casual",
                                         "--jobs", "2", "--out", dir.string()};
  const auto log = scratch.path() / "interrupted.txt";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    freopen(log.c_str(), "w", stdout);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Stop it once a few games have their lines.
  for (int waited = 0; waited < 6000 && linesOf(readText(dir / "games.jsonl")).size() < 3; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  const std::size_t kept = linesOf(readText(dir / "games.jsonl")).size();
  const std::string summary = readText(log);
  if (kept < 40) {
    EXPECT_EQ(WEXITSTATUS(status) & app::kBalanceInterrupted, app::kBalanceInterrupted) << summary;
    EXPECT_NE(summary.find(std::to_string(40 - kept) + " not played"), std::string::npos) << summary;
  }
  for (const std::string& text : linesOf(readText(dir / "games.jsonl")))
    EXPECT_TRUE(json::parse(text)["result"] == "cleared" || json::parse(text)["result"] == "failed") << text;

  std::vector<std::string> flags(args.begin() + 1, args.end());
  std::string joined;
  for (const std::string& f : flags) joined += f + " ";
  ASSERT_EQ(sushi(scratch, "--resume " + joined).exitCode, 0);
  const std::string resumed = readText(dir / "games.jsonl");
  const auto whole = scratch.path() / "whole";
  ASSERT_EQ(sushi(scratch, joined.replace(joined.find(dir.string()), dir.string().size(), whole.string())).exitCode, 0);
  EXPECT_EQ(resumed, readText(whole / "games.jsonl"));
}

TEST(BalanceRun, ARunThatCannotGoWellIsRefusedBeforeItsFirstGame) {
  test::TempDir scratch;
  const auto dir = scratch.path() / "run";
  struct Case {
    const char* before;  // shell words ahead of the command
    std::string args;
    const char* message;
    int exitCode = 2;  // 1: broken data
  };
  const Case cases[] = {
      {"", "--balance 1-100000 --players 1000000", "100000000000 games; a run holds at most 10000000"},
      {"ulimit -n 64; ", "--balance 1 --players 2 --jobs 100", "--jobs 100: each worker takes 2 file handles"},
      {"", "--balance 1 --players 2 --frames 100", "--frames (see --frame-budget) has no meaning in a balance run"},
      {"", "--balance 1 --players 2 --data-dir /nonexistent", "--data-dir has no meaning"},
      {"", "--balance 1 --players 2 --game-timeout nan", "--game-timeout"},
      // Known only once the scene is loaded: the parent loads it once before the first game.
      {"", "--balance 1 --players 2 --set WorldLabel.offset=0,1,0", "no component of type WorldLabel"},
      {"", "--balance 1 --players 2 --scene Gallery", "--scene: \"Gallery\" has no SceneKeeper with a PlayManager"},
      {"", "--balance 1 --players 2 --set MasterData.stageNum=40", "MasterData.stageNum: missing template \"Stage/Stage11\"", 1},
  };
  for (const Case& c : cases) {
    const Finished f = sushi(scratch, c.args + " --out " + dir.string(), c.before);
    EXPECT_EQ(f.exitCode, c.exitCode) << c.args << ": " << f.output;
    EXPECT_NE(f.output.find(c.message), std::string::npos) << c.args << ": " << f.output;
    EXPECT_FALSE(std::filesystem::exists(dir)) << c.args;
  }
}

}  // namespace
