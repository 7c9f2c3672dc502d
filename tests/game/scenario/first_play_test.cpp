// The first plays teach the hold: a hint over the belt until five pieces land in one play, which
// the saved record remembers.
#include <gtest/gtest.h>

#include "game/flow/master_data.h"
#include "game/play/play_manager.h"
#include "game_run.h"

namespace {

using game::MasterData;
using game::PlayManager;

bool hintShown(test::GameRun& run) { return run.at("Play").activeSelf() && run.at("Play/Hint").activeSelf(); }

// Runs until the play has landed `count` pieces in all (at most `limit` frames).
bool runUntilLanded(test::GameRun& run, int count, int limit = 3000) {
  for (int i = 0; i < limit && run.play().Status.sushiNum < count; ++i) run.frames(1);
  return run.play().Status.sushiNum >= count;
}

TEST(FirstPlay, TheHintTeachesUntilFivePiecesLandInOnePlay) {
  test::TempDir data;
  {
    test::GameRun run("", {"--autoplay"}, &data);
    ASSERT_TRUE(run.runUntil("PlayGame", 300));
    EXPECT_TRUE(hintShown(run));
    // It fades once the player places, and is gone within its fade.
    ASSERT_TRUE(runUntilLanded(run, 1));
    run.frames(12);
    EXPECT_FALSE(run.at("Play/Hint").activeSelf());

    // Four landings, then a miss: the continue is a new play that counts from none and teaches again.
    ASSERT_TRUE(runUntilLanded(run, 4));
    EXPECT_FALSE(MasterData::PlayerClass::holdLearned);
    run.play().Status.conditionType = PlayManager::ConditionType::Failure;
    run.clearLog();
    ASSERT_TRUE(run.runUntil("RetryProcess", 200));
    ASSERT_TRUE(run.runUntil("PlayGame", 400));
    EXPECT_TRUE(hintShown(run));
    ASSERT_TRUE(runUntilLanded(run, 8));
    EXPECT_FALSE(MasterData::PlayerClass::holdLearned);  // 4 + 4
    ASSERT_TRUE(runUntilLanded(run, 9));
    EXPECT_TRUE(MasterData::PlayerClass::holdLearned);   // five in this play
    run.engine().app().quit();
    run.engine().run(std::nullopt);  // the quit saves the record
  }
  EXPECT_EQ(host::PrefsStore(data.path()).getInt("holdLearned"), 1);
  test::GameRun later("", {"--autoplay"}, &data);
  ASSERT_TRUE(later.runUntil("PlayGame", 300));
  EXPECT_TRUE(later.at("Play").activeSelf());
  EXPECT_FALSE(later.at("Play/Hint").activeSelf());
}

// A record from before the hint (no "holdLearned") shows it: the player may never have held.
TEST(FirstPlay, ARecordWithoutTheKeyShowsTheHint) {
  test::TempDir data;
  test::storeRecord(data, 1, 4, 900, 6);
  test::GameRun run(test::kStartTap, {}, &data);
  ASSERT_TRUE(run.runUntil("PlayGame", 10));
  EXPECT_TRUE(hintShown(run));
}

}  // namespace
