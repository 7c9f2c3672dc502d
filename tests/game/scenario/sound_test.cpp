// The sounds of the real game on the null audio backend: which events play what, when the music
// loops, and the sound switch with its saved option and --mute.
#include <gtest/gtest.h>

#include "game/flow/master_data.h"
#include "game/flow/scene_keeper.h"
#include "game/play/placement_feedback.h"
#include "game_run.h"
#include "host/audio/audio.h"
#include "host/audio/null_audio_backend.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace {

using game::MasterData;

// As in the flow tests: at 1/30 s a press in frame 17 lands the first piece on a board; at 0.1 s a
// press in frame 5 drops it onto bare lane.
using test::kBoardHitScript;
using test::kLaneHitScript;

host::NullAudioBackend& played() { return dynamic_cast<host::NullAudioBackend&>(host::Audio::find()->backend()); }

// Ends the run as closing the window does: the quit hooks save the record.
void quit(test::GameRun& run) {
  run.engine().app().quit();
  run.engine().run(std::nullopt);
}

bool before(const test::GameRun& run, const std::string& first, const std::string& then) {
  const auto& l = run.lines();
  const auto a = std::find(l.begin(), l.end(), first);
  return a != l.end() && std::find(a, l.end(), then) != l.end();
}

TEST(GameSound, APlacingSoundsInOrderAndThePlayScreenHasItsOwnMusic) {
  test::GameRun run(kBoardHitScript);
  run.frames(1);
  EXPECT_EQ(played().music(), "Sound/Music");
  ASSERT_TRUE(run.runUntil("HitGeta(Sushi3 (Node))", 30));
  EXPECT_EQ(played().music(), "Sound/PlayMusic");
  EXPECT_EQ(played().plays("Sound/Start"), 1);
  EXPECT_EQ(played().plays("Sound/Place"), 1);
  EXPECT_EQ(played().plays("Sound/Money"), 0);
  ASSERT_TRUE(run.runUntil("PlaySound(Sound/Money)", 40));
  ASSERT_TRUE(run.runUntil("PlaySound(Sound/Appear)", 40));
  const std::vector<std::string> order = {"PlaySound(Sound/Start)", "PlaySound(Sound/Swing)", "PlaySound(Sound/Place)",
                                          "PlaySound(Sound/Coin)", "PlaySound(Sound/Money)"};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) EXPECT_TRUE(before(run, order[i], order[i + 1])) << order[i];
  EXPECT_EQ(played().plays("Sound/Appear"), 1);
  EXPECT_EQ(played().plays("Sound/Explosion"), 0);
}

// The counter counts the price up coin by coin as they land, each with its clink, the last with
// the chime: it never runs ahead of the coins, never goes back, and ends exactly on the money.
TEST(GameSound, TheCounterCountsUpAsEachCoinArrives) {
  test::GameRun run(kBoardHitScript);
  ASSERT_TRUE(run.runUntil("HitGeta(Sushi3 (Node))", 30));
  const auto shown = [&] { return std::stoi(run.at("Basis/Money").getComponent<host::Text>()->text()); };
  const auto arrivals = [&] { return played().plays("Sound/Coin") + played().plays("Sound/Money"); };
  EXPECT_EQ(MasterData::PlayerClass::money, 150);
  std::vector<int> shownAtArrival;
  int last = shown();
  EXPECT_EQ(last, 0);
  for (int frame = 0; frame < 60 && arrivals() < game::kFlyingCoins; ++frame) {
    const int before = arrivals();
    run.frames(1);
    const int now = shown();
    if (arrivals() == before) {
      EXPECT_EQ(now, last) << "the counter moved with no coin arriving, frame " << frame;
    } else {
      shownAtArrival.push_back(now);
    }
    last = now;
  }
  EXPECT_EQ(shownAtArrival, (std::vector<int>{30, 60, 90, 120, 150}));
  EXPECT_EQ(played().plays("Sound/Coin"), game::kFlyingCoins - 1);
  EXPECT_EQ(played().plays("Sound/Money"), 1);
}

TEST(GameSound, LaneHitExplodesAndTheContinueOfferHoldsTheMusicAndTicksItsLastThreeSeconds) {
  test::GameRun run(std::string(kLaneHitScript) + "200 down 540 900\n201 up\n", {"--dt", "0.1"});
  ASSERT_TRUE(run.runUntil("HitLane(Sushi3 (Node))", 30));
  EXPECT_EQ(played().plays("Sound/Explosion"), 1);
  EXPECT_TRUE(before(run, "HitLane(Sushi3 (Node))", "PlaySound(Sound/Explosion)"));
  ASSERT_TRUE(run.runUntil("RetryProcess", 20));
  EXPECT_EQ(played().plays("Sound/Offer"), 1);
  EXPECT_EQ(played().music(), "Sound/PlayMusic");
  EXPECT_TRUE(played().musicPaused());
  std::vector<std::string> shownAtTicks;
  while (!run.seen("MissProcess") && run.frame() < 200) {
    const int ticks = played().plays("Sound/Countdown");
    run.frames(1);
    if (played().plays("Sound/Countdown") != ticks)
      shownAtTicks.push_back(run.at("Retry/Count/Num").getComponent<host::Text>()->text());
  }
  EXPECT_EQ(shownAtTicks, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(played().plays("Sound/GameOver"), 1);
  EXPECT_EQ(played().plays("Sound/Place"), 0);
  // A tap on the miss screen: back on the start screen its own music starts from the top.
  run.clearLog();
  ASSERT_TRUE(run.runUntil("StartProcess", 100));
  EXPECT_EQ(played().music(), "Sound/Music");
  EXPECT_FALSE(played().musicPaused());
}

TEST(GameSound, ButtonsClickAndTheContinueResumesThePlayMusicRatherThanRestartingIt) {
  test::GameRun run("1 down @Start/AnotherGame\n2 up\n3 down 540 900\n4 up\n5 down 540 900\n6 up\n"
                    "60 down @Retry/Submit\n61 up\n",
                    {"--dt", "0.1", "--set", "SceneKeeper.anotherGameUrl=https://games.test/"});
  run.frames(4);
  EXPECT_EQ(played().plays("Sound/Button"), 1);
  ASSERT_TRUE(run.runUntil("RetryProcess", 40));
  EXPECT_TRUE(played().musicPaused());
  run.clearLog();
  ASSERT_TRUE(run.runUntil("PlayProcess", 80));
  EXPECT_EQ(played().plays("Sound/Button"), 2);
  EXPECT_EQ(played().music(), "Sound/PlayMusic");
  EXPECT_FALSE(played().musicPaused());
  EXPECT_EQ(played().musicStarts("Sound/PlayMusic"), 1) << "the continue restarted the music from the top";
  EXPECT_EQ(run.count("PlaySound(Sound/PlayMusic)"), 0);
}

TEST(GameSound, TensionLevelUpPlaysItsArpeggio) {
  test::GameRun run("1 down 540 900\n2 up\n3 down 540 900\n", {"--dt", "0.1"});
  run.frames(3);
  // The held pointer (from frame 3) only drags: the play and its own tension sequence stop.
  run.engine().scene().findComponent<game::SceneKeeper>()->stopAll();
  run.play().stopAll();
  run.play().start(run.play().TentionUp(run.at("Play/Tention/Gage").getComponent<host::Image>()));
  run.frames(24);
  // As the gauge fills, its quarters tick, one step higher each.
  std::vector<std::string> ticks;
  for (const std::string& line : run.lines())
    if (line.starts_with("PlaySound(Sound/Tension")) ticks.push_back(line);
  EXPECT_EQ(ticks, (std::vector<std::string>{"PlaySound(Sound/Tension1)", "PlaySound(Sound/Tension2)",
                                              "PlaySound(Sound/Tension3)"}));
  EXPECT_EQ(played().plays("Sound/LevelUp"), 0);
  run.frames(1);  // 2.5 s of dragging fills the gauge
  EXPECT_EQ(run.play().Status.tentionLevel, 2);
  EXPECT_EQ(played().plays("Sound/LevelUp"), 1);
  EXPECT_TRUE(run.at("Play/LevelUp").activeSelf()) << "the level-up's banner";
}

TEST(GameSound, StageClearFadesTheMusicForTheFanfareAndTheStartScreenBringsItBack) {
  test::GameRun run(kBoardHitScript);
  run.frames(17);
  run.play().Status.requiredNum = 1;  // the first board hit clears the stage
  ASSERT_TRUE(run.runUntil("ClearProcess", 40));
  EXPECT_EQ(played().plays("Sound/Clear"), 1);
  EXPECT_EQ(played().music(), "");
  run.clearLog();
  ASSERT_TRUE(run.runUntil("StartProcess", 80));
  EXPECT_EQ(played().music(), "Sound/Music");
}

TEST(GameSound, SwitchOffSilencesAtOnceIsSavedAndSwitchingOnClicksAndRestartsTheMusic) {
  test::TempDir data;
  {
    test::GameRun run("2 down @Start/Sound\n3 up\n", {}, &data);
    run.frames(4);
    EXPECT_FALSE(MasterData::ConfigClass::sound);
    EXPECT_TRUE(run.at("Start/Sound/Off").activeSelf());
    EXPECT_FALSE(run.at("Start/Sound/On").activeSelf());
    EXPECT_EQ(played().music(), "");
    EXPECT_EQ(played().plays("Sound/Button"), 0);  // switching off is silent
    quit(run);
  }
  EXPECT_EQ(host::PrefsStore(data.path()).getInt("sound"), 0);
  {
    // The next launch starts silent; a board hit plays nothing; switching on clicks and loops.
    test::GameRun run(kBoardHitScript + "60 down @Start/Sound\n61 up\n", {}, &data);
    run.frames(1);
    EXPECT_TRUE(run.at("Start/Sound/Off").activeSelf());
    EXPECT_EQ(played().music(), "");
    ASSERT_TRUE(run.runUntil("HitGeta(Sushi3 (Node))", 30));
    run.frames(20);
    EXPECT_EQ(played().plays("Sound/Place") + played().plays("Sound/Money"), 0);
    EXPECT_TRUE(run.at("Play").activeSelf());
  }
  {
    test::GameRun run("2 down @Start/Sound\n3 up\n", {}, &data);
    run.frames(1);
    EXPECT_EQ(played().music(), "");
    run.frames(3);
    EXPECT_TRUE(MasterData::ConfigClass::sound);
    EXPECT_TRUE(run.at("Start/Sound/On").activeSelf());
    EXPECT_EQ(played().plays("Sound/Button"), 1);
    EXPECT_EQ(played().music(), "Sound/Music");
    quit(run);
  }
  EXPECT_EQ(host::PrefsStore(data.path()).getInt("sound"), 1);
}

TEST(GameSound, MuteSilencesTheRunWithoutTouchingTheSavedOption) {
  test::TempDir data;
  test::storeRecord(data, 1, 1, 0, 0);
  {
    test::GameRun run(kBoardHitScript, {"--mute"}, &data);
    ASSERT_TRUE(run.runUntil("HitGeta(Sushi3 (Node))", 30));
    run.frames(20);
    for (const std::string& line : run.lines()) EXPECT_EQ(line.find("PlaySound"), std::string::npos) << line;
    EXPECT_EQ(played().plays("Sound/Place"), 0);
    EXPECT_EQ(played().music(), "");
    EXPECT_TRUE(MasterData::ConfigClass::sound);
    quit(run);
  }
  EXPECT_EQ(host::PrefsStore(data.path()).getInt("sound"), 1);
}

}  // namespace
