// The real game keeps the player's record through what its surroundings do to it: a lock held by
// another connection while it starts or as it ends, a second game on the same data folder, and the
// display server going away under a windowed run, and the quick end of a run that finished.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "process_run.h"
#include "host/render/xvfb_display.h"

namespace {

using namespace std::chrono_literals;

std::map<std::string, std::string> readRecord(const std::filesystem::path& file) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(
      db, "SELECT key, value FROM prefs",
      [](void* out, int, char** values, char**) {
        (*static_cast<std::map<std::string, std::string>*>(out))[values[0]] = values[1] ? values[1] : "NULL";
        return 0;
      },
      &rows, nullptr);
  sqlite3_close(db);
  return rows;
}

// A record of a player well into the game.
void writeRecord(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  EXPECT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
                         "INSERT INTO prefs VALUES('vibration', 0), ('level', 6), ('money', 54321), ('playNum', 40),"
                         "('startDateTime', '2026/01/02 03:04:05')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// Holds the whole file locked (no reader, no writer) from a connection of its own, as a backup
// tool or a developer's sqlite3 shell in a write may.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~FileLock() { release(); }
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

bool waitForText(const std::filesystem::path& output, const std::string& text, std::chrono::milliseconds limit) {
  for (const auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(20ms))
    if (test::readText(output).find(text) != std::string::npos) return true;
  return false;
}

// Waits until the output shows each of `texts`, in that order, each after the one before it.
bool waitForTextsInOrder(const std::filesystem::path& output, const std::vector<std::string>& texts,
                         std::chrono::milliseconds limit) {
  const auto shown = [&] {
    const std::string text = test::readText(output);
    std::size_t from = 0;
    for (const std::string& wanted : texts) {
      from = text.find(wanted, from);
      if (from == std::string::npos) return false;
      from += wanted.size();
    }
    return true;
  };
  for (const auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(20ms))
    if (shown()) return true;
  return false;
}

TEST(RecordKeeping, LockAtStartDelaysTheRecordButNeverLosesIt) {
  test::Workspace w;
  const auto file = w.data / "prefs.sqlite3";
  writeRecord(file);
  const auto output = w.root.path() / "out.txt";
  FileLock lock(file);
  test::SushiProcess game(w.headless({"--log", "--frames", "100000000"}), output);
  // The game runs its frames (screens start, the built-in player plays) while the file is locked.
  ASSERT_TRUE(waitForText(output, "PlayProcess", 20s)) << test::readText(output);
  lock.release();
  // What the built-in player earns from here on is saved on top of the record: a placing that
  // pays, then the save at the start of a play.
  ASSERT_TRUE(waitForTextsInOrder(output, {"read the saved record", "GetMoney(", "PlayProcess", "DataSave"}, 60s))
      << test::readText(output);
  game.sendSignal(SIGTERM);
  const test::ProcessEnd end = game.waitAtMost(20s);
  EXPECT_TRUE(end.exited && end.code == 0) << end.describe() << "\n" << test::readText(output);
  const auto record = readRecord(file);
  EXPECT_GE(std::stoi(record.at("level")), 6);
  EXPECT_GT(std::stoi(record.at("money")), 54321);
  EXPECT_GT(std::stoi(record.at("playNum")), 40);
  EXPECT_EQ(record.at("startDateTime"), "2026/01/02 03:04:05");
}

TEST(RecordKeeping, LastSaveThatFailsExitsWithItsOwnCodeAndSaysSo) {
  test::Workspace w;
  const auto file = w.data / "prefs.sqlite3";
  writeRecord(file);
  const auto output = w.root.path() / "out.txt";
  const test::ProcessEnd end = [&] {
    FileLock lock(file);
    return test::runSushi(w.headless({"--frames", "200"}), output);
  }();
  EXPECT_TRUE(end.exited && end.code == 4) << end.describe() << "\n" << test::readText(output);
  EXPECT_NE(test::readText(output).find("the record could not be saved"), std::string::npos) << test::readText(output);
  EXPECT_EQ(readRecord(file).at("money"), "54321");
}

TEST(RecordKeeping, SecondGameOnTheSameDataFolderIsRefused) {
  test::Workspace w;
  const auto file = w.data / "prefs.sqlite3";
  writeRecord(file);
  const auto firstOutput = w.root.path() / "first.txt";
  test::SushiProcess first(w.headless({"--log", "--frames", "100000000"}), firstOutput);
  // Past the start of a play, so that the first game's record is ahead of the one it read.
  ASSERT_TRUE(waitForText(firstOutput, "PlayProcess", 30s)) << test::readText(firstOutput);

  const auto secondOutput = w.root.path() / "second.txt";
  const test::ProcessEnd second = test::runSushi(w.headless({"--frames", "10"}), secondOutput);
  EXPECT_TRUE(second.exited && second.code == 5) << second.describe();
  EXPECT_NE(test::readText(secondOutput).find("another game is already running on the data folder " + w.data.string()),
            std::string::npos)
      << test::readText(secondOutput);

  first.sendSignal(SIGTERM);
  EXPECT_EQ(first.waitAtMost(20s).code, 0);
  // The first game's progress is what the folder holds, and the folder is free again.
  EXPECT_GT(std::stoi(readRecord(file).at("playNum")), 40);
  const auto thirdOutput = w.root.path() / "third.txt";
  const test::ProcessEnd third = test::runSushi(w.headless({"--frames", "10"}), thirdOutput);
  EXPECT_TRUE(third.exited && third.code == 0) << third.describe() << "\n" << test::readText(thirdOutput);
}

// A run that reaches its last frame ends at once, leaving its window, contexts, sound device and
// driver to the system: it still saves what it earned, writes every line it logged, and ends with 0
// (in a sanitizer build, only after the leak check of what the run itself allocated). Windowed with
// sound on, where a presenting thread and a sound device are still open at the end, and offscreen.
TEST(RecordKeeping, FinishedRunSavesItsProgressAndEndsWithZero) {
  for (const bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "windowed" : "offscreen");
    std::optional<test::XvfbDisplay> display;
    std::vector<std::string> environment;
    if (windowed) {
      display.emplace(540, 960);
      ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
      environment = {"DISPLAY=" + display->name(), "SDL_VIDEODRIVER=x11"};
    }
    test::Workspace w;
    const auto file = w.data / "prefs.sqlite3";
    writeRecord(file);
    const auto output = w.root.path() / "out.txt";
    std::vector<std::string> args = {"--autoplay", "--log", "--frames", "150", "--dt", "0.1", "--set",
                                     "GameSetting.Build.frameRate=0", "--data-dir", w.data.string()};
    if (!windowed) args.push_back("--offscreen");
    test::SushiProcess game(args, output, environment);
    const test::ProcessEnd end = game.waitAtMost(120s);
    const std::string text = test::readText(output);
    EXPECT_TRUE(end.exited && end.code == 0) << end.describe() << "\n" << text;
    // The save at the end is logged after the last placing that paid, and both reached the file.
    const std::size_t lastPaid = text.rfind("GetMoney(");
    ASSERT_NE(lastPaid, std::string::npos) << text;
    EXPECT_NE(text.find("DataSave", lastPaid), std::string::npos) << text;
    EXPECT_GT(std::stoi(readRecord(file).at("money")), 54321);
  }
}

// The X server ends under a windowed run that is playing: the game saves what it earned, says why
// it stops and exits with 3, instead of Xlib's exit 1 with nothing saved.
// Paced, the frames are swapped on the main thread; unpaced, the presenting thread's swap may be
// the first to meet the loss.
TEST(RecordKeeping, LostDisplaySavesTheRecordAndExitsWithThree) {
  for (const bool unpaced : {false, true}) {
    SCOPED_TRACE(unpaced ? "unpaced" : "paced");
    std::optional<test::XvfbDisplay> display(std::in_place, 540, 960);
    ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    test::Workspace w;
    const auto file = w.data / "prefs.sqlite3";
    writeRecord(file);
    const auto output = w.root.path() / "out.txt";
    std::vector<std::string> args = {"--autoplay", "--log", "--mute", "--data-dir", w.data.string()};
    if (unpaced) args.insert(args.end(), {"--set", "GameSetting.Build.frameRate=0"});
    test::SushiProcess game(args, output, {"DISPLAY=" + display->name(), "SDL_VIDEODRIVER=x11"});
    // Past a placing that paid, so the record in memory is ahead of the file.
    ASSERT_TRUE(waitForText(output, "GetMoney(", 60s)) << test::readText(output);
    display.reset();
    const test::ProcessEnd end = game.waitAtMost(30s);
    const std::string text = test::readText(output);
    EXPECT_TRUE(end.exited && end.code == 3) << end.describe() << "\n" << text;
    EXPECT_NE(text.find("the display went away"), std::string::npos) << text;
    EXPECT_NE(text.find("saved the record"), std::string::npos) << text;
    EXPECT_GT(std::stoi(readRecord(file).at("money")), 54321);
  }
}

}  // namespace
