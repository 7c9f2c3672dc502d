// The saved record survives SIGKILL at any moment: the real game, playing by itself, is killed at
// random moments of many short runs on one data folder. After every kill the file passes SQLite's
// integrity check and holds exactly one of the records the run saved (or the one it started
// from), never a mix of two saves; the next run starts from that record.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/flow/master_data.h"
#include "process_run.h"
#include "test_support.h"

namespace {

using game::MasterData;

// The progress part of the record; vibration and the start date are checked on their own.
struct Progress {
  int level = 1;
  int money = 0;
  int playNum = 0;
  bool operator==(const Progress&) const = default;
};

std::string show(const Progress& p) {
  return "level " + std::to_string(p.level) + ", money " + std::to_string(p.money) + ", playNum " +
         std::to_string(p.playNum);
}

struct StoredRecord {
  std::string integrity;                  // PRAGMA integrity_check's verdict
  std::map<std::string, std::string> rows;  // key -> value as text
  std::map<std::string, int> types;         // key -> SQLite column type
  bool empty() const { return rows.empty(); }
};

// Reads the file through a connection of its own, as the next run (or a developer) would. It opens
// for writing: a run killed inside a save leaves a hot journal, and only a writer may roll it back
// (a read-only connection answers "attempt to write a readonly database").
StoredRecord readStore(const std::filesystem::path& file) {
  StoredRecord record;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    record.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return record;
  }
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  record.integrity = sqlite3_step(check) == SQLITE_ROW
                         ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                         : std::string("no verdict: ") + sqlite3_errmsg(db);
  sqlite3_finalize(check);
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
    while (sqlite3_step(select) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      record.types[key] = sqlite3_column_type(select, 1);
      const auto* text = sqlite3_column_text(select, 1);
      record.rows[key] = text ? reinterpret_cast<const char*>(text) : "";
    }
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return record;
}

// Every record a run saved, in order, replayed from its log: money is added as it is earned,
// while playNum and level go up right after the save that follows "PlayProcess" / "ClearProcess".
std::vector<Progress> savesShownByLog(const std::string& log, Progress start) {
  static const std::map<std::string, int> kPrices = [] {
    std::map<std::string, int> m;
    for (const auto& [index, sushi] : MasterData::SushiDic)
      m["GetMoney(" + std::string(MasterData::SushiIndexName(index)) + ")"] = sushi.price;
    return m;
  }();
  std::vector<Progress> saves;
  Progress now = start;
  bool playPending = false, clearPending = false;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line == "PlayProcess") playPending = true;
    if (line == "ClearProcess") clearPending = true;
    if (auto price = kPrices.find(line); price != kPrices.end()) now.money += price->second;
    if (line == "DataSave") {
      saves.push_back(now);
      if (playPending) ++now.playNum;
      if (clearPending) ++now.level;
      playPending = clearPending = false;
    }
  }
  return saves;
}

// How long a run of `args` takes from its start to its first save on this machine as loaded now: a
// busy machine (or a sanitizer build) moves the first save later, and kill moments fixed in
// milliseconds would then land before it in most runs, testing start-up alone.
std::chrono::milliseconds timeToFirstSave(const std::vector<std::string>& args, const std::filesystem::path& log) {
  const auto start = std::chrono::steady_clock::now();
  test::SushiProcess game(args, log);
  while (test::readText(log).find("DataSave\n") == std::string::npos) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST(CrashSafety, RecordIsWholeAfterEverySigkill) {
  constexpr int kRuns = 200;
  // Kill moments span start-up, the first screens' saves and, optimised, the first stages' ends
  // (the first comes about 250 frames in: 0.1 s optimised, but 0.9 s under the sanitizers, too
  // late for 200 runs in CI's time, so there the kills land around the start and play saves).
  // The window is stated for a machine with free cores; it stretches with the measured time to a
  // run's first save where the machine is slower than that.
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kEarliestKillMs = 20, kLatestKillMs = 600;
  constexpr bool kRunsReachAPlayEnd = false;
#else
  constexpr int kEarliestKillMs = 20, kLatestKillMs = 450;
  constexpr bool kRunsReachAPlayEnd = true;
#endif
  test::TempDir data;
  const auto file = data.path() / "prefs.sqlite3";
  const auto log = data.path() / "run.log";
  int latestKillMs = kLatestKillMs;
  // One stage template: checking all ten at start-up takes 0.3 s more under the sanitizers, which
  // would move the first save past most kill moments.
  const auto runArgs = [](int seed, const std::filesystem::path& dataDir) {
    return std::vector<std::string>{"--headless", "--autoplay", "--log", "--seed", std::to_string(seed),
                                    "--data-dir", dataDir.string(), "--set", "MasterData.stageNum=1"};
  };
  {
    test::TempDir calibration;
    const auto firstSave = timeToFirstSave(runArgs(0, calibration.path()), calibration.path() / "run.log");
    const int firstSaveMs = static_cast<int>(firstSave.count());
    // With cores free the first save comes some 50 ms in optimised and 200 ms under ASan, so the
    // stated windows are at least three times that; a slower machine gets three times its own.
    latestKillMs = std::max(kLatestKillMs, firstSaveMs * 3);
  }
  std::printf("crash safety: kills between %d and %d ms after start\n", kEarliestKillMs, latestKillMs);
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> killAfterMs(kEarliestKillMs, latestKillMs);

  std::optional<Progress> stored;  // the record the last kill left; none before the first save
  std::string startDateTime;
  int runsThatSaved = 0, killsKeepingTheNewest = 0, killsKeepingAnOlder = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    {
      test::SushiProcess game(runArgs(run, data.path()), log);
      ASSERT_TRUE(game.started());
      std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
      game.sendSignal(SIGKILL);
      const test::ProcessEnd end = game.wait();
      ASSERT_FALSE(end.exited) << "the run ended by itself (" << end.describe() << "):\n" << test::readText(log);
    }
    const std::string output = test::readText(log);
    const std::vector<Progress> saves = savesShownByLog(output, stored.value_or(Progress{}));
    if (!saves.empty()) ++runsThatSaved;
    if (!std::filesystem::exists(file)) {
      ASSERT_FALSE(stored) << "the saved file disappeared";
      continue;
    }
    const StoredRecord record = readStore(file);
    ASSERT_EQ(record.integrity, "ok");
    if (record.empty()) {  // killed inside the very first save: nothing was committed yet
      ASSERT_FALSE(stored) << "a saved record was lost";
      continue;
    }
    for (const char* key : {"vibration", "level", "money", "playNum", "startDateTime"}) {
      ASSERT_TRUE(record.rows.contains(key)) << "key " << key << " missing from a saved record";
      ASSERT_EQ(record.types.at(key), std::string(key) == "startDateTime" ? SQLITE_TEXT : SQLITE_INTEGER) << key;
    }
    ASSERT_TRUE(record.rows.at("vibration") == "0" || record.rows.at("vibration") == "1");
    std::chrono::sys_seconds parsed;
    ASSERT_TRUE(MasterData::ParseDateTime(record.rows.at("startDateTime"), parsed)) << record.rows.at("startDateTime");
    if (startDateTime.empty()) startDateTime = record.rows.at("startDateTime");
    ASSERT_EQ(record.rows.at("startDateTime"), startDateTime) << "the first play's date changed";

    const Progress found{std::stoi(record.rows.at("level")), std::stoi(record.rows.at("money")),
                         std::stoi(record.rows.at("playNum"))};
    std::vector<Progress> allowed = saves;
    if (stored) allowed.insert(allowed.begin(), *stored);
    std::string shown;
    for (const Progress& p : allowed) shown += "\n  " + show(p);
    ASSERT_NE(std::find(allowed.begin(), allowed.end(), found), allowed.end())
        << "the file holds " << show(found) << ", which is none of the records the run started with or saved:"
        << shown;
    if (!saves.empty()) (found == saves.back() ? killsKeepingTheNewest : killsKeepingAnOlder) += 1;
    stored = found;
  }
  // The check means something only if most runs reached a save and the record moved on.
  EXPECT_GE(runsThatSaved, kRuns / 2);
  ASSERT_TRUE(stored);
  if (kRunsReachAPlayEnd) {
    EXPECT_GT(stored->playNum, 0) << "no run got as far as saving the end of a play";
  }
  std::printf("crash safety: %d runs saved; kept the newest save %d times, an older one %d times; final %s\n",
              runsThatSaved, killsKeepingTheNewest, killsKeepingAnOlder, show(*stored).c_str());
}

}  // namespace
