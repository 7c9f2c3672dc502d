// Engines on different threads share no run state: two whole games of the Main scene (UI, fonts,
// event system, renderer lists and caches, the game's record and singletons) played at once on
// two threads log exactly what each logs when it plays alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "host/log.h"

namespace {

// The log of one headless game with the built-in player, as a game on a fresh thread logs it.
std::vector<std::string> playOnThisThread(const std::string& seed) {
  app::RunOptions options = app::parseCommandLine(
      {"--headless", "--autoplay", "--seed", seed, "--frames", "900", "--log-frames", "--system-language", "English"});
  host::LogCapture log;
  app::Session session(std::move(options));
  session.run();
  return log.lines();
}

std::vector<std::string> playOnAThread(const std::string& seed) {
  std::vector<std::string> lines;
  std::thread([&] { lines = playOnThisThread(seed); }).join();
  return lines;
}

TEST(EnginesOnThreads, TwoGamesAtOnceLogWhatEachLogsAlone) {
  const std::vector<std::string> aloneA = playOnAThread("11");
  const std::vector<std::string> aloneB = playOnAThread("12");
  ASSERT_GT(aloneA.size(), 50u) << "the game logged too little to compare";
  ASSERT_NE(aloneA, aloneB) << "the seeds must give different games, or a mix-up would go unseen";

  std::vector<std::string> togetherA, togetherB;
  std::thread a([&] { togetherA = playOnThisThread("11"); });
  std::thread b([&] { togetherB = playOnThisThread("12"); });
  a.join();
  b.join();
  EXPECT_EQ(togetherA, aloneA);
  EXPECT_EQ(togetherB, aloneB);
}

}  // namespace
