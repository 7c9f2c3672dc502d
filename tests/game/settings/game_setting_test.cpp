// The developer switches: log and frame rate at creation, the store wipe, the time scale, the click
// marker and the debug overlay.

#include <gtest/gtest.h>

#include <functional>

#include "game/flow/master_data.h"
#include "game/settings/game_setting.h"
#include "game/settings/settings_components.h"
#include "host/log.h"
#include "host/prefs_store.h"
#include "host/ui/button.h"
#include "host/ui/debug_gui.h"
#include "host/ui/image.h"
#include "test_support.h"
#include "host/ui/ui_fixture.h"

namespace {

using game::GameSetting;

// A headless run (0.1 s frames, 1080 x 1920) of a scene that holds one GameSetting with the given
// JSON fields, `--set` overrides, and the UI's debug GUI installed.
struct SettingRun {
  explicit SettingRun(const std::string& fields = "", std::vector<host::FieldOverride> overrides = {},
                      std::filesystem::path dataDir = {})
      : engine(config(assets, std::move(overrides), std::move(dataDir))) {
    host::registerUiComponents();
    game::registerSettingsComponents();
    host::installUi(engine);
    assets.write("Scenes/Test.json", R"({"nodes": [{"name": "Settings", "components": [{"type": "GameSetting")" +
                                         (fields.empty() ? "" : ", " + fields) + "}]}]}");
    engine.loadScene("Test");
  }
  static host::EngineConfig config(const test::TempDir& assets, std::vector<host::FieldOverride> overrides,
                                   std::filesystem::path dataDir) {
    host::EngineConfig c;
    c.fixedDelta = 0.1f;
    c.assetRoot = assets.path();
    c.overrides = std::move(overrides);
    c.dataDir = std::move(dataDir);
    return c;
  }
  GameSetting& setting() { return *engine.scene().findByName("Settings")->getComponent<GameSetting>(); }

  test::TempDir assets;
  host::Engine engine;
};

// The log switch is global: every test starts from "off, not forced" and leaves it so.
struct GameSettingTest : ::testing::Test {
  void SetUp() override { resetLog(); }
  void TearDown() override {
    resetLog();
    game::MasterData::ResetToDefaults();
  }
  static void resetLog() {
    host::Log::setForcedOn(false);
    host::Log::setEnabled(false);
  }
};

TEST_F(GameSettingTest, DefaultsSwitchTheLogOffFixThirtyFramesAndShowNoOverlay) {
  const GameSetting fresh;
  EXPECT_TRUE(fresh.Build.hideDebug);
  EXPECT_TRUE(fresh.Build.fixFrame);
  EXPECT_EQ(fresh.Build.frameRate, 30);
  EXPECT_FALSE(fresh.Test.visuableSelect || fresh.Test.cleanData || fresh.Test.logWindow || fresh.Test.speedChange);
  EXPECT_EQ(fresh.Test.gameSpeed, 1.0f);
  EXPECT_FALSE(fresh.Editor.displayViewport);
  EXPECT_EQ(fresh.Editor.drawBounds, GameSetting::DrawBounds::None);
  EXPECT_FALSE(fresh.outline);

  host::Log::setEnabled(true);
  SettingRun run;
  EXPECT_FALSE(host::Log::enabled());
  EXPECT_EQ(run.engine.clock().vSyncCount(), 0);
  EXPECT_EQ(run.engine.clock().targetFrameRate(), 30);
  run.engine.clock().setTimeScale(0.25f);
  run.engine.runFrame();
  EXPECT_EQ(run.engine.clock().timeScale(), 1.0f);
  EXPECT_TRUE(host::DebugGui::lastFrame().empty());
}

TEST_F(GameSettingTest, LogSwitchAtCreationUnlessTheCommandLineForcedItOn) {
  struct Case {
    const char* fields;
    bool forced;
    bool logOn;
  };
  for (const Case& c : {Case{R"("Build": {"hideDebug": true})", false, false},
                        Case{R"("Build": {"hideDebug": false})", false, true},
                        Case{R"("Build": {"hideDebug": true})", true, true}}) {
    SCOPED_TRACE(std::string(c.fields) + (c.forced ? " with --log" : ""));
    resetLog();
    host::Log::setEnabled(c.forced);
    host::Log::setForcedOn(c.forced);
    SettingRun run(c.fields);
    EXPECT_EQ(host::Log::enabled(), c.logOn);
  }
}

TEST_F(GameSettingTest, WithoutFixFrameTheFramePacingIsLeftAlone) {
  SettingRun run(R"("Build": {"fixFrame": false, "frameRate": 60})");
  EXPECT_EQ(run.engine.clock().vSyncCount(), 1);
  EXPECT_EQ(run.engine.clock().targetFrameRate(), -1);
}

TEST_F(GameSettingTest, SetOverridesReachTheNestedRecords) {
  SettingRun run("", {{"GameSetting", "Test.logWindow", "true"},
                      {"GameSetting", "Build.frameRate", "60"},
                      {"GameSetting", "Test.gameSpeed", "2.5"},
                      {"GameSetting", "Editor.drawBounds", "Renderer"},
                      {"GameSetting", "Editor.displayViewport", "True"}});
  const GameSetting& s = run.setting();
  EXPECT_TRUE(s.Test.logWindow);
  EXPECT_EQ(s.Build.frameRate, 60);
  EXPECT_EQ(s.Test.gameSpeed, 2.5f);
  EXPECT_EQ(s.Editor.drawBounds, GameSetting::DrawBounds::Renderer);
  EXPECT_TRUE(s.Editor.displayViewport);
  EXPECT_EQ(run.engine.clock().targetFrameRate(), 60) << "overrides apply before creation";
  run.engine.runFrame();
  EXPECT_FALSE(host::DebugGui::lastFrame().empty()) << "the overlay shows";
}

// Counts the physics steps of each frame.
class StepCounter final : public host::FrameModule {
 public:
  void fixedStep(host::Engine&, float) override { ++steps; }
  int steps = 0;
};

class Owner final : public host::Component {
 public:
  std::string_view typeName() const override { return "Owner"; }
};

TEST_F(GameSettingTest, SpeedChangeRunsScaledTimeAtGameSpeedUntilItIsCleared) {
  SettingRun run(R"("Test": {"speedChange": true, "gameSpeed": 2})");
  auto& steps = static_cast<StepCounter&>(run.engine.addModule(std::make_unique<StepCounter>()));
  run.engine.runFrame();
  EXPECT_EQ(run.engine.clock().timeScale(), 2.0f) << "set in the frame update";

  // A one-second wait and the physics steps, 0.1 s real frames.
  auto& owner = run.engine.scene().createNode("Owner").addComponent<Owner>();
  bool waited = false;
  owner.start([](bool* done) -> host::Sequence {
    co_yield host::seconds(1.0f);
    *done = true;
  }(&waited));
  steps.steps = 0;
  int frames = 0;
  while (!waited && frames < 20) {
    run.engine.runFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 5) << "one second of game time in half a second";
  EXPECT_EQ(steps.steps, 50) << "ten 0.02 s physics steps per 0.1 s frame";
  EXPECT_FLOAT_EQ(run.engine.clock().deltaTime(), 0.2f);

  run.setting().Test.speedChange = false;
  run.engine.runFrame();
  EXPECT_EQ(run.engine.clock().timeScale(), 1.0f) << "back to 1 on the next frame";
  run.engine.runFrame();
  EXPECT_FLOAT_EQ(run.engine.clock().deltaTime(), 0.1f);

  run.engine.clock().setTimeScale(3.0f);
  run.engine.runFrame();
  EXPECT_EQ(run.engine.clock().timeScale(), 1.0f) << "no one else keeps another time scale";
}

TEST_F(GameSettingTest, OverlayOnA1080PixelScreenIsABoxAndFiveWhiteLinesReadFreshEachDrawing) {
  using game::MasterData;
  MasterData::ConfigClass::vibration = false;
  MasterData::PlayerClass::level = 3;
  MasterData::PlayerClass::money = 1200;
  MasterData::PlayerClass::playNum = 7;
  ASSERT_TRUE(MasterData::ParseDateTime("2024/01/02 03:04:05", MasterData::PlayerClass::startDateTime));
  SettingRun run(R"("Test": {"logWindow": true})");
  run.engine.runFrame();

  using Kind = host::DebugGuiItem::Kind;
  const host::GuiRect area{32, 32, 540, 180};
  const std::vector<std::string> lines = {" Vibration:False", " Level:3", " Money:1200", " PlayNum:7",
                                          " StartDateTime:01/02/2024 03:04:05"};
  const auto& items = host::DebugGui::lastFrame();
  ASSERT_EQ(items.size(), 2 + lines.size() + 1);
  EXPECT_EQ(items[0].kind, Kind::Box);
  EXPECT_EQ(items[0].rect, area);
  EXPECT_EQ(items[0].text, "");
  EXPECT_EQ(items[1].kind, Kind::BeginArea);
  EXPECT_EQ(items[1].rect, area);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const host::DebugGuiItem& label = items[2 + i];
    EXPECT_EQ(label.kind, Kind::Label);
    EXPECT_EQ(label.text, lines[i]);
    EXPECT_EQ(label.style.fontSize, 32);
    EXPECT_EQ(label.style.color, (host::Color{1, 1, 1, 1}));
    EXPECT_EQ(label.rect, (host::GuiRect{32, 32 + 36.0f * static_cast<float>(i), 540, 36})) << "top to bottom";
  }
  EXPECT_EQ(items.back().kind, Kind::EndArea);

  MasterData::PlayerClass::money = 1500;
  MasterData::ConfigClass::vibration = true;
  run.engine.app().setScreenSize(720, 1280);
  run.engine.runFrame();
  EXPECT_EQ(host::DebugGui::lastFrame()[0].rect, (host::GuiRect{32, 32, 360, 180})) << "half the screen width";
  EXPECT_EQ(host::DebugGui::lastFrame()[2].text, " Vibration:True");
  EXPECT_EQ(host::DebugGui::lastFrame()[4].text, " Money:1500");

  run.setting().Test.logWindow = false;
  run.engine.runFrame();
  EXPECT_TRUE(host::DebugGui::lastFrame().empty());
}

TEST_F(GameSettingTest, CleanDataWipesTheStoreWhenEnabledAndDisabledAndAtTheEndOfTheRun) {
  test::TempDir data;
  const auto saveKey = [](host::Engine& engine, const char* key) {
    engine.prefs().setInt(key, 5);
    engine.prefs().save();
  };
  {
    SettingRun previous("", {}, data.path());
    saveKey(previous.engine, "level");
  }
  {
    SettingRun keeping("", {}, data.path());
    EXPECT_TRUE(keeping.engine.prefs().hasKey("level")) << "without cleanData the saved progress stays";
  }
  {
    SettingRun cleaning(R"("Test": {"cleanData": true})", {}, data.path());
    EXPECT_FALSE(cleaning.engine.prefs().hasKey("level")) << "gone before any first frame";
    cleaning.engine.runFrame();

    saveKey(cleaning.engine, "money");
    cleaning.setting().setEnabled(false);
    EXPECT_FALSE(cleaning.engine.prefs().hasKey("money")) << "disabling wipes";
    saveKey(cleaning.engine, "money");
    cleaning.setting().setEnabled(true);
    EXPECT_FALSE(cleaning.engine.prefs().hasKey("money")) << "enabling again wipes again";
    saveKey(cleaning.engine, "playNum");
  }
  host::PrefsStore reopened(data.path());
  EXPECT_FALSE(reopened.hasKey("playNum")) << "the end of the run disables it: nothing survives";
  EXPECT_FALSE(reopened.hasKey("level"));
}

TEST_F(GameSettingTest, VisuableSelectOutlinesOnlyTheLastPressedControl) {
  test::UiFixture f("0 down @Left\n1 up\n2 down @Right\n3 up\n4 down 1000 1800\n5 up\n");
  game::registerSettingsComponents();
  for (const auto& [name, x] : {std::pair{"Left", 200.0f}, std::pair{"Right", 800.0f}}) {
    host::Node& button = f.rect(name, {0, 0}, {0, 0}, {0.5f, 0.5f}, {x, 960}, {200, 100}).node();
    button.addComponent<host::Image>();
    button.addComponent<host::Button>();
  }
  auto& setting = f.engine().scene().createNode("Settings").addComponent<GameSetting>();
  setting.Test.visuableSelect = true;
  host::Node& left = *f.root->find("Left");
  host::Node& right = *f.root->find("Right");

  f.engine().runFrame();
  const host::Outline* marked = left.getComponent<host::Outline>();
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(setting.outline.get(), marked);
  EXPECT_EQ(marked->effectColor(), (host::Color{0, 0, 0, 1}));
  EXPECT_EQ(marked->effectDistance(), (host::Vec2{5, 5}));

  f.engine().runFrame();
  f.engine().runFrame();
  EXPECT_EQ(left.getComponent<host::Outline>(), nullptr) << "the earlier outline goes";
  ASSERT_NE(right.getComponent<host::Outline>(), nullptr);
  EXPECT_EQ(setting.outline.get(), right.getComponent<host::Outline>());

  f.engine().runFrame();
  f.engine().runFrame();
  EXPECT_NE(right.getComponent<host::Outline>(), nullptr) << "a press that selects nothing marks nothing";
  EXPECT_EQ(right.components().size(), 4u) << "UiRect, Image, Button and one outline";
}

TEST_F(GameSettingTest, WithoutVisuableSelectPressesAddNoOutline) {
  test::UiFixture f("0 down @Left\n1 up\n");
  game::registerSettingsComponents();
  host::Node& button = f.rect("Left", {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 960}, {200, 100}).node();
  button.addComponent<host::Image>();
  button.addComponent<host::Button>();
  f.engine().scene().createNode("Settings").addComponent<GameSetting>();
  f.engine().runFrame();
  ASSERT_TRUE(host::EventSystem::current().selected()) << "the press did select the button";
  EXPECT_EQ(button.getComponent<host::Outline>(), nullptr);
}

}  // namespace
