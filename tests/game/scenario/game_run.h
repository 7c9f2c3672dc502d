#pragma once
// A run of the real game scene on the null host: fixed step, a pointer script, the log captured,
// the preferences store in a temporary folder, the belt at 5 units a second.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "game/flow/master_data.h"
#include "game/play/play_manager.h"
#include "host/log.h"
#include "host/prefs_store.h"
#include "test_support.h"

namespace test {

class GameRun {
 public:
  // `script`: pointer-script text; `args`: further flags.
  explicit GameRun(const std::string& script = "", std::vector<std::string> args = {}, const TempDir* dataDir = nullptr) {
    game::MasterData::ResetToDefaults();
    const TempDir& data = dataDir ? *dataDir : ownData_;
    // The scripts time their presses to the belt at the rules' own speed of 5 units a second;
    // the shipped scene runs it slower for its level design.
    std::vector<std::string> all = {"--headless", "--log", "--data-dir", data.path().string(),
                                    "--set", "MasterData.laneSpeed=5"};
    if (!script.empty()) all.insert(all.end(), {"--input", scripts_.write("input.txt", script).string()});
    all.insert(all.end(), args.begin(), args.end());
    session_ = std::make_unique<app::Session>(app::parseCommandLine(all));
  }
  ~GameRun() {
    session_.reset();
    game::MasterData::ResetToDefaults();
  }

  host::Engine& engine() { return session_->engine(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine().runFrame();
  }
  // Runs until a log line equal to `line` appears (at most `limit` frames); false if it never does.
  bool runUntil(const std::string& line, int limit = 5000) {
    for (int i = 0; i < limit; ++i) {
      if (seen(line)) return true;
      engine().runFrame();
    }
    return seen(line);
  }
  bool seen(const std::string& line) const { return log_.contains(line); }
  int count(const std::string& line) const {
    return static_cast<int>(std::count(log_.lines().begin(), log_.lines().end(), line));
  }
  const std::vector<std::string>& lines() const { return log_.lines(); }
  void clearLog() { log_.clear(); }

  host::Node& ui() { return play().node(); }
  host::Node& at(const std::string& path) {
    host::Node* n = ui().find(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  game::PlayManager& play() { return *engine().scene().findComponent<game::PlayManager>(); }
  std::uint64_t frame() { return engine().clock().frameCount(); }

 private:
  TempDir ownData_;
  TempDir scripts_;
  host::LogCapture log_;
  std::unique_ptr<app::Session> session_;
};

// The tap that leaves the start screen, in frame 2. It places nothing: at the fixed 1/30 s step
// the next press of a script, in frame 5, drops the first piece onto bare lane, and one in frame 17
// onto a board (the stage is the same in every run); at 0.1 s frames, frame 5 hits bare lane too.
inline constexpr const char* kStartTap = "2 down 540 900\n3 up\n";
inline const std::string kLaneHitScript = std::string(kStartTap) + "5 down 540 900\n6 up\n";
inline const std::string kBoardHitScript = std::string(kStartTap) + "17 down 540 900\n18 up\n";

// Writes a saved record before a run starts.
inline void storeRecord(const TempDir& data, int vibration, int level, int money, int playNum) {
  host::PrefsStore store(data.path());
  store.setInt("vibration", vibration);
  store.setInt("level", level);
  store.setInt("money", money);
  store.setInt("playNum", playNum);
  store.setString("startDateTime", "2026/01/02 03:04:05");
  store.save();
}

}  // namespace test
