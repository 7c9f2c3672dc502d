// Frame cost of the game against the least a frame can cost: an empty headless engine's frame
// (the floor), and a headless autoplay frame of the Main scene at each level from 1 to 20, split
// into the physics step and everything else (the game's own logic and the host around it).
// bench/run-all prints these beside the whole-process figures.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/session.h"
#include "game/flow/master_data.h"
#include "host/engine.h"
#include "host/prefs_store.h"
#include "temp_dir.h"

namespace {

// A saved record at `level`, as a player who reached it would have: the game loads it at its first
// frame instead of starting from level 1.
void seedRecord(const std::filesystem::path& dataDir, int level) {
  host::PrefsStore store(dataDir);
  store.setInt("vibration", 1);
  store.setInt("level", level);
  store.setInt("money", 0);
  store.setInt("playNum", 1);
  store.setString("startDateTime", "2026/01/02 03:04:05");
  store.save();
}

// The floor of the frame cost: the host's frame with nothing in the scene and no modules.
void BM_EmptyFrameLoop(benchmark::State& state) {
  host::EngineConfig config;
  config.assetRoot = std::filesystem::temp_directory_path();
  host::Engine engine(config);
  for (auto _ : state) engine.runFrame();
}
BENCHMARK(BM_EmptyFrameLoop)->Unit(benchmark::kMicrosecond);

// Frames taken after the start screen has been tapped and play has settled (the autoplayer taps at
// once; play starts about 17 frames in).
constexpr int kWarmUpFrames = 60;
// Fewer frames than the shortest play (the built-in player clears level 1 about 620 frames after
// the tap), so every measured frame is a play frame of the seeded level; the "level" counter shows
// the level at the end, and bench/run-all refuses a run that left it.
constexpr int kMeasuredFrames = 500;

void BM_HeadlessAutoplayFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  test::TempDir data;
  seedRecord(data.path(), level);
  app::Session session(app::parseCommandLine({"--headless", "--autoplay", "--data-dir", data.path().string()}));
  host::Engine& engine = session.engine();
  for (int i = 0; i < kWarmUpFrames; ++i) engine.runFrame();
  const host::FrameCost before = engine.frameCost();
  for (auto _ : state) engine.runFrame();
  const host::FrameCost& after = engine.frameCost();
  // Steady-clock time inside runFrame, split at the fixed steps; per measured frame, in µs.
  const double frames = static_cast<double>(after.frames - before.frames);
  const double physics = after.fixedStepSeconds - before.fixedStepSeconds;
  const double logic = after.frameSeconds - before.frameSeconds - physics;
  state.counters["physics_us"] = physics * 1e6 / frames;
  state.counters["logic_us"] = logic * 1e6 / frames;
  state.counters["level"] = game::MasterData::PlayerClass::level;
}
BENCHMARK(BM_HeadlessAutoplayFrame)
    ->DenseRange(1, 20)
    ->Iterations(kMeasuredFrames)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
