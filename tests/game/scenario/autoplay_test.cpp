// End to end: the built-in player plays the real game in a headless process; the saved record
// matches what the log says happened. Also: SIGTERM ends a run with its record saved.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "game/flow/master_data.h"
#include "host/prefs_store.h"
#include "game_run.h"
#include "test_support.h"

namespace {

using game::MasterData;

struct LogTotals {
  int clears = 0;
  int plays = 0;
  int money = 0;
  int laneHits = 0;
};

LogTotals readLog(const std::filesystem::path& file) {
  static const std::map<std::string, int> kPrices = [] {
    std::map<std::string, int> m;
    for (const auto& [index, sushi] : MasterData::SushiDic) m["GetMoney(" + std::string(MasterData::SushiIndexName(index)) + ")"] = sushi.price;
    return m;
  }();
  LogTotals t;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line == "ClearProcess") ++t.clears;
    if (line == "PlayProcess") ++t.plays;
    if (line.rfind("HitLane(", 0) == 0) ++t.laneHits;
    if (auto it = kPrices.find(line); it != kPrices.end()) t.money += it->second;
  }
  return t;
}

class Autoplay : public ::testing::TestWithParam<int> {};

TEST_P(Autoplay, ReachesLevelSixAndTheStoreHoldsWhatTheLogShows) {
  test::TempDir data;
  const auto log = data.path() / "run.log";
  const std::string command = std::string(SUSHI_BINARY) + " --headless --autoplay --frames 20000 --log --seed " +
                              std::to_string(GetParam()) + " --data-dir " + data.path().string() + " > " +
                              log.string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const LogTotals t = readLog(log);
  EXPECT_GE(1 + t.clears, 6) << "clears: " << t.clears << ", lane hits: " << t.laneHits;
  host::PrefsStore store(data.path());
  EXPECT_EQ(store.getInt("level"), 1 + t.clears);
  EXPECT_EQ(store.getInt("playNum"), t.plays);
  EXPECT_EQ(store.getInt("money"), t.money);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Autoplay, ::testing::Range(1, 11));

// At coarse frame times the belt moves a segment or more between two frames: the player has to
// judge by where the boards will be when the ray is cast, not by a fixed window around the drop point.
// Up to 0.5 s: past that the belt carries the aimed-at board in from the back lane within one
// swing, which the player does not follow (real frames are capped at 1/3 s).
TEST(AutoplayFrameTime, PlacesOnBoardsAndNeverOnTheLaneAtAnySteadyStep) {
  for (const float dt : {1.0f / 240, 1.0f / 30, 0.2f, 0.25f, 0.3f, 1.0f / 3, 0.5f}) {
    test::GameRun run("", {"--autoplay", "--dt", std::to_string(dt)});
    run.frames(static_cast<int>(60 / dt));
    int boards = 0, lanes = 0;
    for (const std::string& line : run.lines()) {
      boards += line.rfind("HitGeta(", 0) == 0;
      lanes += line.rfind("HitLane(", 0) == 0;
    }
    EXPECT_GE(boards, 5) << "dt " << dt;
    EXPECT_EQ(lanes, 0) << "dt " << dt;
  }
}

TEST(QuitSignal, TerminatedRunSavesItsRecordAndExitsCleanly) {
  test::TempDir data;
  int logPipe[2];
  ASSERT_EQ(pipe(logPipe), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string dir = data.path().string();
    close(logPipe[0]);
    dup2(logPipe[1], STDOUT_FILENO);
    execl(SUSHI_BINARY, SUSHI_BINARY, "--headless", "--autoplay", "--dt", "0.05", "--frames", "100000", "--log",
          "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(logPipe[1]);
  // Until the first money is earned: it is in memory only, between the screens' saves.
  std::string log;
  char buffer[4096];
  for (ssize_t n; log.find("GetMoney(") == std::string::npos && (n = read(logPipe[0], buffer, sizeof buffer)) > 0;)
    log.append(buffer, static_cast<std::size_t>(n));
  ASSERT_NE(log.find("GetMoney("), std::string::npos) << "the run ended before it earned money:\n" << log;
  kill(child, SIGTERM);
  // Read on to the end, so that a full pipe never blocks the child's last lines.
  while (read(logPipe[0], buffer, sizeof buffer) > 0) {
  }
  close(logPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  host::PrefsStore store(data.path());
  EXPECT_TRUE(store.hasKey("startDateTime"));
  EXPECT_GT(store.getInt("money"), 0);
}

}  // namespace

namespace {

TEST(GeneratedAssets, CommittedFilesMatchTheGenerator) {
  const std::string command = "python3 " SUSHI_SOURCE_DIR "/scripts/generate-assets --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run scripts/generate-assets and commit what it writes";
}

}  // namespace
