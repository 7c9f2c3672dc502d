// The sounds of the real game on the null audio backend: which events play what, when the music
// loops, and the sound switch with its saved option and --mute.
#include <gtest/gtest.h>

#include "game/flow/master_data.h"
#include "game/flow/scene_keeper.h"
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

TEST(GameSound, BoardHitPopsThenChimesWhenTheMoneyShowsAndTheMusicPlaysOn) {
  test::GameRun run(kBoardHitScript);
  run.frames(1);
  EXPECT_EQ(played().music(), "Sound/Music");
  ASSERT_TRUE(run.runUntil("HitGeta(Sushi3 (Node))", 30));
  EXPECT_EQ(played().plays("Sound/Place"), 1);
  EXPECT_EQ(played().plays("Sound/Money"), 0);
  // The chime comes when the label has faded and the counter shows the price.
  ASSERT_TRUE(run.runUntil("PlaySound(Sound/Money)", 30));
  EXPECT_EQ(run.at("Basis/Money").getComponent<host::Text>()->text(), "150");
  EXPECT_EQ(played().plays("Sound/Money"), 1);
  EXPECT_TRUE(before(run, "HitGeta(Sushi3 (Node))", "PlaySound(Sound/Place)"));
  EXPECT_TRUE(before(run, "GetMoney(Mackerel)", "PlaySound(Sound/Money)"));
  // The start screen's loop carries on into play rather than starting again.
  EXPECT_EQ(run.count("PlaySound(Sound/Music)"), 1);
  EXPECT_EQ(played().music(), "Sound/Music");
  EXPECT_EQ(played().plays("Sound/Explosion"), 0);
}

TEST(GameSound, LaneHitExplodesAndTheContinueOfferStopsTheMusicAndTicksItsLastThreeSeconds) {
  test::GameRun run(kLaneHitScript, {"--dt", "0.1"});
  ASSERT_TRUE(run.runUntil("HitLane(Sushi3 (Node))", 30));
  EXPECT_EQ(played().plays("Sound/Explosion"), 1);
  EXPECT_TRUE(before(run, "HitLane(Sushi3 (Node))", "PlaySound(Sound/Explosion)"));
  ASSERT_TRUE(run.runUntil("RetryProcess", 20));
  EXPECT_EQ(played().music(), "");
  std::vector<std::string> shownAtTicks;
  while (!run.seen("MissProcess") && run.frame() < 200) {
    const int ticks = played().plays("Sound/Countdown");
    run.frames(1);
    if (played().plays("Sound/Countdown") != ticks)
      shownAtTicks.push_back(run.at("Retry/Count/Num").getComponent<host::Text>()->text());
  }
  EXPECT_EQ(shownAtTicks, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(played().music(), "");
  EXPECT_EQ(played().plays("Sound/Place"), 0);
}

TEST(GameSound, ButtonsClickAndTheContinueBringsTheMusicBack) {
  test::GameRun run("1 down @Start/AnotherGame\n2 up\n3 down 540 900\n4 up\n5 down 540 900\n6 up\n"
                    "60 down @Retry/Submit\n61 up\n",
                    {"--dt", "0.1", "--set", "SceneKeeper.anotherGameUrl=https://games.test/"});
  run.frames(4);
  EXPECT_EQ(played().plays("Sound/Button"), 1);
  ASSERT_TRUE(run.runUntil("RetryProcess", 40));
  EXPECT_EQ(played().music(), "");
  run.clearLog();
  ASSERT_TRUE(run.runUntil("PlayProcess", 80));
  EXPECT_EQ(played().plays("Sound/Button"), 2);
  EXPECT_EQ(played().music(), "Sound/Music");
  EXPECT_EQ(run.count("PlaySound(Sound/Music)"), 1);
}

TEST(GameSound, TensionLevelUpPlaysItsArpeggio) {
  test::GameRun run("1 down 540 900\n2 up\n3 down 540 900\n", {"--dt", "0.1"});
  run.frames(3);
  // The held pointer (from frame 3) only drags: the play and its own tension sequence stop.
  run.engine().scene().findComponent<game::SceneKeeper>()->stopAll();
  run.play().stopAll();
  run.play().start(run.play().TentionUp(run.at("Play/Tention/Gage").getComponent<host::Image>()));
  run.frames(24);
  EXPECT_EQ(played().plays("Sound/LevelUp"), 0);
  run.frames(1);  // 2.5 s of dragging fills the gauge
  EXPECT_EQ(run.play().Status.tentionLevel, 2);
  EXPECT_EQ(played().plays("Sound/LevelUp"), 1);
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
