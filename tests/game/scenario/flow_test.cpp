// The screen flow on the real scene: first launch, saves, ads, taps, retry, clear and miss.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/flow/master_data.h"
#include "game/play/play_manager.h"
#include "game_run.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace {

using game::MasterData;
using game::PlayManager;

using test::kBoardHitScript;
using test::kLaneHitScript;

std::string textAt(test::GameRun& run, const std::string& path) { return run.at(path).getComponent<host::Text>()->text(); }

TEST(GameFlow, FirstLaunchSavesTheDefaultsAndShowsLevelOne) {
  test::TempDir data;
  {
    test::GameRun run("", {}, &data);
    run.frames(1);
    const std::vector<std::string> expectedStart = {"DataCheck", "StartProcess", "DataSave", "ShowBanner",
                                                    "StageInitialize(1)"};
    auto it = run.lines().begin();
    for (const std::string& line : expectedStart) {
      it = std::find(it, run.lines().end(), line);
      EXPECT_NE(it, run.lines().end()) << line;
    }
    EXPECT_FALSE(run.seen("DataLoad"));
    EXPECT_FALSE(run.seen("ShowInterstitial"));
    EXPECT_EQ(textAt(run, "Basis/Process/Level"), "Level 1");
    EXPECT_EQ(textAt(run, "Basis/Money"), "0");
    EXPECT_TRUE(run.at("Start").activeSelf());
  }
  host::PrefsStore store(data.path());
  EXPECT_EQ(store.getInt("vibration"), 1);
  EXPECT_EQ(store.getInt("level"), 1);
  EXPECT_EQ(store.getInt("money"), 0);
  EXPECT_EQ(store.getInt("playNum"), 0);
  EXPECT_TRUE(store.hasKey("startDateTime"));
}

TEST(GameFlow, StoredRecordLoadsAndAnEvenPlayCountAsksForAnInterstitial) {
  test::TempDir data;
  test::storeRecord(data, 0, 7, 1234, 4);
  test::GameRun run("", {}, &data);
  run.frames(1);
  EXPECT_TRUE(run.seen("DataLoad"));
  EXPECT_TRUE(run.seen("ShowInterstitial"));
  EXPECT_TRUE(run.seen("StageInitialize(7)"));
  EXPECT_EQ(textAt(run, "Basis/Process/Level"), "Level 7");
  EXPECT_EQ(textAt(run, "Basis/Money"), "1234");
  EXPECT_FALSE(run.at("Start/Vibration/On").activeSelf());
  EXPECT_TRUE(run.at("Start/Vibration/Off").activeSelf());
  EXPECT_EQ(run.play().Status.requiredNum, 91);
}

TEST(GameFlow, VibrationAndAnotherGameTapsDoNotStartPlay) {
  test::GameRun run("2 down @Start/Vibration\n3 up\n5 down @Start/AnotherGame\n6 up\n8 down @Start/Vibration\n9 up\n",
                    {"--set", "SceneKeeper.anotherGameUrl=https://games.test/more"});
  run.frames(4);
  EXPECT_FALSE(MasterData::ConfigClass::vibration);
  EXPECT_TRUE(run.at("Start/Vibration/Off").activeSelf());
  EXPECT_FALSE(run.at("Start/Vibration/On").activeSelf());
  EXPECT_FALSE(run.seen("Vibrate(Long)"));  // switching off does not buzz
  run.frames(8);
  EXPECT_TRUE(MasterData::ConfigClass::vibration);
  EXPECT_TRUE(run.seen("Vibrate(Long)"));
  EXPECT_EQ(run.engine().app().openedUrls(), std::vector<std::string>{"https://games.test/more"});
  EXPECT_FALSE(run.seen("PlayProcess"));
  EXPECT_TRUE(run.at("Start").activeSelf());
}

// The scene names no store page, so the start screen offers none; a tap where the button was
// starts play like any tap beside the buttons.
TEST(GameFlow, WithoutAStorePageTheMoreGamesButtonIsHidden) {
  test::GameRun run("2 down @Start/AnotherGame\n3 up\n");
  run.frames(4);
  EXPECT_FALSE(run.at("Start/AnotherGame").activeSelf());
  EXPECT_TRUE(run.engine().app().openedUrls().empty());
  EXPECT_FALSE(run.seen("PlaySound(Sound/Button)"));
}

bool placed(const test::GameRun& run) {
  return std::any_of(run.lines().begin(), run.lines().end(), [](const std::string& s) { return s.rfind("MakeSushi(", 0) == 0; });
}

// The tap that starts play is no placing: the play places only on a press that began after it,
// and the tension builds only while such a press is held.
TEST(GameFlow, TheStartTapPlacesNothingUntilAFreshPress) {
  struct Case {
    const char* name;
    const char* script;
    std::uint64_t firstPlacing;  // frame
  };
  for (const Case& c : {Case{"tap, then a press", "3 down 540 960\n4 up\n10 down 540 960\n11 up\n", 10},
                        Case{"the start tap held a second, lifted, pressed again", "3 down 540 960\n40 up\n45 down 540 960\n", 45}}) {
    SCOPED_TRACE(c.name);
    test::GameRun run(c.script);
    run.frames(4);
    ASSERT_TRUE(run.seen("PlayProcess"));
    EXPECT_TRUE(run.at("Play").activeSelf());
    while (!placed(run) && run.frame() < 100) {
      // Holding the start tap built no tension either.
      if (run.frame() == c.firstPlacing) {
        EXPECT_EQ(run.at("Play/Tention/Gage").getComponent<host::Image>()->fillAmount(), 0.0f);
      }
      run.frames(1);
    }
    EXPECT_EQ(run.frame() - 1, c.firstPlacing);
  }
}

TEST(GameFlow, ABoardHitPaysAndThePieceStays) {
  test::GameRun run(kBoardHitScript);
  run.frames(17);
  run.clearLog();
  run.frames(1);
  EXPECT_FALSE(run.seen("PlayProcess"));  // play began with the start tap of frame 2
  EXPECT_TRUE(placed(run));
  EXPECT_EQ(MasterData::PlayerClass::playNum, 1);
  run.frames(3);
  EXPECT_TRUE(run.seen("HitGeta(Sushi3 (Node))"));
  EXPECT_EQ(run.play().Status.sushiNum, 1);
  // The piece stays on the board; the price is paid at once and shown as the coins reach the counter.
  EXPECT_TRUE(run.seen("GetMoney(Mackerel)"));
  EXPECT_EQ(MasterData::PlayerClass::money, 150);
  EXPECT_EQ(textAt(run, "Basis/Money"), "0");
  run.frames(30);
  EXPECT_EQ(textAt(run, "Basis/Money"), "150");
  EXPECT_NEAR(run.at("Basis/Process/Gage").getComponent<host::Image>()->fillAmount(), 1.0f / 50, 1e-6f);
  bool onABoard = false;
  for (host::Node* board : run.engine().scene().findAllByTag("Geta"))
    for (host::Node* child : board->children()) onABoard |= child->tag() == "Sushi";
  EXPECT_TRUE(onABoard);
}

TEST(GameFlow, LaneHitLeadsToTheRetryScreenWhichCountsDownToTheMissScreen) {
  test::GameRun run(kLaneHitScript, {"--dt", "0.1"});
  ASSERT_TRUE(run.runUntil("HitLane(Sushi3 (Node))", 30));
  EXPECT_EQ(run.play().Status.conditionType, PlayManager::ConditionType::Failure);
  EXPECT_EQ(MasterData::PlayerClass::money, 0);
  EXPECT_TRUE(run.seen("Vibrate(Long)"));
  EXPECT_TRUE(run.seen("SwingCamera(1.4, 0.7)"));
  // One second of game time after the verdict the play screen moves on.
  run.clearLog();
  ASSERT_TRUE(run.runUntil("RetryProcess", 20));
  EXPECT_EQ(textAt(run, "Retry/Count/Num"), "10");
  EXPECT_EQ(textAt(run, "Retry/Information/Percentage"), "0%");
  // 10 s at 0.1 s per frame: the count runs 10 .. 1, the miss screen comes in the frame that has counted 10 s.
  int frames = 0;
  while (!run.seen("MissProcess") && frames < 200) {
    run.frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 100);
  EXPECT_FALSE(run.at("Retry").activeSelf());
  EXPECT_TRUE(run.at("Miss").activeSelf());
}

TEST(GameFlow, MissScreenTapGoesBackToStartOneFrameLater) {
  test::GameRun run(kLaneHitScript + "140 down 540 900\n141 up\n", {"--dt", "0.1"});
  ASSERT_TRUE(run.runUntil("MissProcess", 200));
  run.frames(static_cast<int>(140 - run.frame()));
  run.clearLog();
  run.frames(1);
  EXPECT_FALSE(run.at("Miss").activeSelf());
  EXPECT_FALSE(run.seen("StartProcess"));
  run.frames(1);
  EXPECT_TRUE(run.seen("StartProcess"));
  EXPECT_TRUE(run.at("Start").activeSelf());
}

TEST(GameFlow, AContinueKeepsTheStageAndCountsAsAPlay) {
  test::GameRun run(kLaneHitScript + "60 down @Retry/Submit\n61 up\n", {"--dt", "0.1"});
  ASSERT_TRUE(run.runUntil("RetryProcess", 40));
  PlayManager& play = run.play();
  const host::NodeRef stage = run.engine().scene().findByTag("Stage");
  play.Status.sushiNum = 7;  // as if seven pieces had landed before the miss
  play.Status.tentionLevel = 3;
  const int required = play.Status.requiredNum;
  run.at("Basis/Process/Gage").getComponent<host::Image>()->setFillAmount(0.14f);
  run.clearLog();
  ASSERT_TRUE(run.runUntil("PlayProcess", 80));
  EXPECT_TRUE(run.seen("ShowRewarded"));
  EXPECT_EQ(MasterData::PlayerClass::playNum, 2);
  EXPECT_TRUE(stage);
  EXPECT_EQ(play.Status.sushiNum, 7);
  EXPECT_EQ(play.Status.requiredNum, required);
  EXPECT_EQ(play.Status.tentionLevel, 3);
  EXPECT_FLOAT_EQ(run.at("Basis/Process/Gage").getComponent<host::Image>()->fillAmount(), 0.14f);
  EXPECT_EQ(play.Status.conditionType, PlayManager::ConditionType::Play);
  // Submit is the selected control while it is held: the continue does not place.
  run.frames(3);
  EXPECT_EQ(std::count_if(run.lines().begin(), run.lines().end(),
                          [](const std::string& l) { return l.rfind("MakeSushi(", 0) == 0; }),
            0);
}

TEST(GameFlow, RetryShowsThePercentageOfTheCountPlaced) {
  struct Case {
    int placed, required;
    float gage;  // where the eased gauge steps left the fill, a hair below the exact share
    const char* shown;
  };
  const Case cases[] = {{25, 50, 0.4999f, "50%"}, {32, 50, 0.6399f, "64%"}, {1, 70, 0.0142f, "1%"},
                        {69, 70, 0.9856f, "98%"}, {0, 50, 0, "0%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    test::GameRun run(kLaneHitScript, {"--dt", "0.1"});
    ASSERT_TRUE(run.runUntil("HitLane(Sushi3 (Node))", 30));
    run.play().Status.sushiNum = c.placed;
    run.play().Status.requiredNum = c.required;
    run.at("Basis/Process/Gage").getComponent<host::Image>()->setFillAmount(c.gage);
    ASSERT_TRUE(run.runUntil("RetryProcess", 20));
    EXPECT_EQ(textAt(run, "Retry/Information/Percentage"), c.shown);
  }
}

TEST(GameFlow, ClearRaisesTheLevelChangesTheBackgroundAndSavesItAtTheNextStart) {
  test::TempDir data;
  {
    test::GameRun run(kBoardHitScript, {}, &data);
    run.frames(17);
    run.play().Status.requiredNum = 1;  // the first board hit clears the stage
    ASSERT_TRUE(run.runUntil("ClearProcess", 40));
    EXPECT_EQ(run.play().Status.conditionType, PlayManager::ConditionType::Success);
    EXPECT_EQ(MasterData::PlayerClass::level, 2);
    EXPECT_TRUE(run.at("Clear").activeSelf());
    ASSERT_NE(run.ui().child("Confetti"), nullptr);
    run.clearLog();
    ASSERT_TRUE(run.runUntil("StartProcess", 80));
    EXPECT_EQ(run.ui().child("Confetti"), nullptr);
    EXPECT_FALSE(run.at("Clear").activeSelf());
    EXPECT_TRUE(run.seen("StageInitialize(2)"));
    EXPECT_FALSE(run.seen("ShowInterstitial"));  // play count 1
    const host::Node* background = run.engine().scene().findByTag("Background");
    const std::string sprite = background->getComponentInChildren<host::Image>()->spritePath();
    EXPECT_EQ(sprite.rfind("Image/background", 0), 0u) << sprite;
  }
  host::PrefsStore store(data.path());
  EXPECT_EQ(store.getInt("level"), 2);
  EXPECT_EQ(store.getInt("playNum"), 1);
  EXPECT_GT(store.getInt("money"), 0);
}

// Each panel's converters run before the frame that shows the panel is drawn, so no frame shows
// the scene's English.
TEST(GameFlow, EveryPanelIsTranslatedInTheFrameItFirstShows) {
  const std::vector<std::string> japanese = {"--dt", "0.1", "--system-language", "Japanese"};
  {
    test::GameRun run(kLaneHitScript + "140 down 540 900\n141 up\n", japanese);
    run.frames(1);
    ASSERT_TRUE(run.at("Start").activeSelf());
    EXPECT_EQ(textAt(run, "Start/Title"), "回転寿司");
    EXPECT_EQ(textAt(run, "Start/Vibration/On/Text"), "オン");
    ASSERT_TRUE(run.runUntil("RetryProcess", 40));
    EXPECT_EQ(textAt(run, "Retry/Title"), "コンティニューしますか？");
    EXPECT_EQ(textAt(run, "Retry/Submit/Hint"), "広告を見てコンティニュー");
    ASSERT_TRUE(run.runUntil("MissProcess", 200));
    EXPECT_EQ(textAt(run, "Miss/Miss"), "ゲームオーバー");
  }
  test::GameRun run(kBoardHitScript, {"--system-language", "Japanese"});
  run.frames(17);
  run.play().Status.requiredNum = 1;
  ASSERT_TRUE(run.runUntil("ClearProcess", 40));
  EXPECT_EQ(textAt(run, "Clear/Banner/Clear"), "ステージクリア！");
  EXPECT_EQ(textAt(run, "Clear/Banner/Great"), "よくできました！");
}

// The counters stop at the largest value their stored form holds: a board hit, a play and a clear
// at the limit keep it there instead of wrapping round to negative numbers.
// The HUD's level label takes its word from the keyword table's "Level" row.
TEST(GameFlow, TheLevelLabelSpeaksThePlayersLanguage) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Japanese", "レベル 3"}, {"English", "Level 3"},   {"Korean", "레벨 3"},    {"ChineseSimplified", "等级 3"},
      {"ChineseTraditional", "等級 3"}, {"Spanish", "Nivel 3"}, {"Portuguese", "Nível 3"}, {"French", "Level 3"}};
  for (const auto& [language, label] : cases) {
    test::TempDir data;
    test::storeRecord(data, 1, 3, 0, 0);
    test::GameRun run("", {"--system-language", language}, &data);
    run.frames(1);
    EXPECT_EQ(textAt(run, "Basis/Process/Level"), label) << language;
  }
}

TEST(GameFlow, CountersAtTheLimitStayThere) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  test::TempDir data;
  test::storeRecord(data, 1, kMax, kMax - 50, kMax);
  {
    test::GameRun run(kBoardHitScript, {}, &data);
    run.frames(17);
    run.play().Status.requiredNum = 1;
    ASSERT_TRUE(run.runUntil("ClearProcess", 40));
    ASSERT_TRUE(run.runUntil("StartProcess", 80));
    EXPECT_EQ(MasterData::PlayerClass::money, kMax);
    EXPECT_EQ(MasterData::PlayerClass::level, kMax);
    EXPECT_EQ(MasterData::PlayerClass::playNum, kMax);
  }
  host::PrefsStore store(data.path());
  EXPECT_EQ(store.getInt("money"), kMax);
  EXPECT_EQ(store.getInt("level"), kMax);
  EXPECT_EQ(store.getInt("playNum"), kMax);
}

TEST(GameFlow, ClosingDuringTheClearScreenKeepsTheLevelUp) {
  test::TempDir data;
  {
    test::GameRun run(kBoardHitScript, {}, &data);
    run.frames(17);
    run.play().Status.requiredNum = 1;
    ASSERT_TRUE(run.runUntil("ClearProcess", 40));
    run.engine().app().quit();
    run.engine().run(std::nullopt);  // ends at once and runs the quit hooks
  }
  EXPECT_EQ(host::PrefsStore(data.path()).getInt("level"), 2);
}

TEST(GameFlow, BackKeyQuitsOnlyOnAndroid) {
  {
    test::GameRun run("3 key back\n", {"--platform", "android"});
    run.frames(4);
    EXPECT_TRUE(run.engine().app().quitRequested());
  }
  test::GameRun desktop("3 key back\n");
  desktop.frames(4);
  EXPECT_FALSE(desktop.engine().app().quitRequested());
}

}  // namespace
