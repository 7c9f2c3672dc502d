// The saved record: keys, stored forms, defaults and the load rules.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/component_types.h"
#include "game/flow/master_data.h"
#include "host/scene_data_error.h"
#include "host/scene_loader.h"
#include "host/log.h"
#include "host/prefs_store.h"
#include "test_support.h"

namespace {

using game::MasterData;

struct MasterDataTest : ::testing::Test {
  MasterDataTest() {
    MasterData::ResetToDefaults();
    restart();
  }
  ~MasterDataTest() override { MasterData::ResetToDefaults(); }
  void restart(std::vector<host::FieldOverride> overrides = {}) {
    engine.reset();
    host::EngineConfig c = test::HeadlessEngine::config(0.1f, assets.path());
    c.dataDir = data.path();
    c.overrides = std::move(overrides);
    engine.emplace(c);
  }
  host::PrefsStore& store() { return engine->prefs(); }
  // A new file holding the record of a player at level 4 with 970 money, `sql` run on it through a
  // connection of its own (as a hand edit or another version would), then a fresh start on it.
  void storeRecordAndEdit(const std::string& sql) {
    engine.reset();
    std::filesystem::remove_all(data.path() / "prefs.sqlite3");
    {
      host::PrefsStore record(data.path());
      record.setInt("vibration", 0);
      record.setInt("level", 4);
      record.setInt("money", 970);
      record.setInt("playNum", 9);
      record.setString("startDateTime", "2026/01/02 03:04:05");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    restart();
  }
  test::TempDir assets, data;
  std::optional<host::Engine> engine;
};

TEST_F(MasterDataTest, SaveWritesTheIntegersAndTheDateText) {
  MasterData::ConfigClass::vibration = false;
  MasterData::ConfigClass::sound = false;
  MasterData::PlayerClass::level = 3;
  MasterData::PlayerClass::money = 970;
  MasterData::PlayerClass::playNum = 9;
  MasterData::PlayerClass::holdLearned = true;
  ASSERT_TRUE(MasterData::ParseDateTime("2026/01/02 03:04:05", MasterData::PlayerClass::startDateTime));
  MasterData::DataSave();
  engine.reset();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data.path() / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "select key, typeof(value), value from prefs order by key", -1, &st, nullptr);
  std::vector<std::string> rows;
  while (sqlite3_step(st) == SQLITE_ROW)
    rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "=" +
                   reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + ":" +
                   reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(rows, (std::vector<std::string>{"holdLearned=integer:1", "level=integer:3", "money=integer:970", "playNum=integer:9",
                                            "sound=integer:0", "startDateTime=text:2026/01/02 03:04:05",
                                            "vibration=integer:0"}));
}

TEST_F(MasterDataTest, CheckFindsARecordByAnyOfItsKeys) {
  EXPECT_FALSE(MasterData::DataCheck());
  store().setInt("sound", 0);  // not a key of the record: an option saved beside it
  EXPECT_FALSE(MasterData::DataCheck());
  for (const char* key : {"vibration", "level", "money", "playNum", "startDateTime"}) {
    store().deleteAll();
    store().setInt(key, 1);
    EXPECT_TRUE(MasterData::DataCheck()) << key;
  }
}

// A record that lost one row (a save cut short by an older version, a hand edit) loads the rest,
// keeps the first-run default for that key with one error line naming it, and the next save
// writes back every stored value instead of a first run's.
TEST_F(MasterDataTest, RowMissingLoadsTheRestWithOneErrorLineNamingTheKey) {
  for (const char* missing : {"vibration", "level", "money", "playNum", "startDateTime"}) {
    SCOPED_TRACE(missing);
    ASSERT_NO_FATAL_FAILURE(storeRecordAndEdit("DELETE FROM prefs WHERE key = '" + std::string(missing) + "'"));
    MasterData::ResetToDefaults();
    const auto defaultStart = MasterData::PlayerClass::startDateTime;

    host::LogCapture capture;
    ASSERT_TRUE(MasterData::DataCheck());
    MasterData::DataLoad();
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(std::string("saved record has no \"") + missing + "\""), std::string::npos)
        << capture.lines()[0];
    const std::string key = missing;
    EXPECT_EQ(MasterData::ConfigClass::vibration, key == "vibration");
    EXPECT_EQ(MasterData::PlayerClass::level, key == "level" ? 1 : 4);
    EXPECT_EQ(MasterData::PlayerClass::money, key == "money" ? 0 : 970);
    EXPECT_EQ(MasterData::PlayerClass::playNum, key == "playNum" ? 0 : 9);
    if (key == "startDateTime") {
      EXPECT_GE(MasterData::PlayerClass::startDateTime, defaultStart);
    } else {
      EXPECT_EQ(MasterData::FormatDateTime(MasterData::PlayerClass::startDateTime), "2026/01/02 03:04:05");
    }
    MasterData::DataSave();
    EXPECT_EQ(store().getInt("level"), key == "level" ? 1 : 4);
    EXPECT_EQ(store().getInt("money"), key == "money" ? 0 : 970);
  }
}

TEST_F(MasterDataTest, OnlyTheIntegerOneLoadsAsVibrationOn) {
  for (const auto& [stored, on] : std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
    store().setInt("vibration", stored);
    MasterData::DataLoad();
    EXPECT_EQ(MasterData::ConfigClass::vibration, on) << stored;
  }
}

// Flags a record saved before they existed lacks: "sound" (on unless the record says off) and
// "holdLearned" (learnt only when the record says so, so an old record shows the hint).
TEST_F(MasterDataTest, FlagsLoadAsTheirDefaultsUnlessTheRecordSaysOtherwise) {
  struct Case {
    const char* key;
    bool* flag;
    std::optional<int> stored;
    bool loaded;
  };
  for (const Case& c : {Case{"sound", &MasterData::ConfigClass::sound, std::nullopt, true},
                        Case{"sound", &MasterData::ConfigClass::sound, 1, true},
                        Case{"sound", &MasterData::ConfigClass::sound, 0, false},
                        Case{"sound", &MasterData::ConfigClass::sound, 2, false},
                        Case{"holdLearned", &MasterData::PlayerClass::holdLearned, std::nullopt, false},
                        Case{"holdLearned", &MasterData::PlayerClass::holdLearned, 1, true},
                        Case{"holdLearned", &MasterData::PlayerClass::holdLearned, 0, false},
                        Case{"holdLearned", &MasterData::PlayerClass::holdLearned, 7, false}}) {
    store().deleteAll();
    store().setInt("vibration", 1);
    if (c.stored) store().setInt(c.key, *c.stored);
    *c.flag = !c.loaded;
    MasterData::DataLoad();
    EXPECT_EQ(*c.flag, c.loaded) << c.key << " " << c.stored.value_or(-99);
  }
}

TEST_F(MasterDataTest, AbsentCountersLoadAsTheirLeastAndTheFirstDateSurvives) {
  MasterData::DataSave();
  const auto first = MasterData::PlayerClass::startDateTime;
  store().deleteAll();
  store().setInt("vibration", 1);
  store().setString("startDateTime", MasterData::FormatDateTime(first));
  MasterData::PlayerClass::level = 5;
  MasterData::PlayerClass::money = 5;
  MasterData::DataLoad();
  EXPECT_EQ(MasterData::PlayerClass::level, 1);
  EXPECT_EQ(MasterData::PlayerClass::money, 0);
  EXPECT_EQ(MasterData::PlayerClass::startDateTime, first);
  MasterData::DataSave();
  restart();
  MasterData::PlayerClass::startDateTime = {};
  MasterData::DataLoad();
  EXPECT_EQ(MasterData::PlayerClass::startDateTime, first);
}

TEST_F(MasterDataTest, UnreadableDateIsReplacedByNowWithAnErrorLine) {
  host::LogCapture capture;
  store().setInt("vibration", 1);
  store().setInt("level", 4);
  store().setInt("money", 0);
  store().setInt("playNum", 0);
  store().setString("startDateTime", "yesterday");
  const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  MasterData::DataLoad();
  EXPECT_EQ(MasterData::PlayerClass::level, 4);
  EXPECT_GE(MasterData::PlayerClass::startDateTime, before);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("saved startDateTime \"yesterday\" is not a date"), std::string::npos);
}

// A record edited by hand (or by a tool) loads what it can: each counter that is not a whole number
// in range starts at its least value with an error line naming the key and the value, and the
// other keys still load.
TEST_F(MasterDataTest, CountersOutOfRangeOrOfAnotherTypeLoadAsTheirLeastWithAnErrorLine) {
  struct Case {
    const char* key;
    const char* sql;  // the stored value, as SQL
    std::int32_t loaded;
    const char* shown;
  };
  const Case cases[] = {
      {"level", "0", 1, "is 0,"},
      {"level", "-3", 1, "is -3,"},
      {"level", "'7'", 1, "is \"7\","},
      {"level", "2.5", 1, "is 2.5,"},
      {"level", "NULL", 1, "is NULL,"},
      {"level", "4294967296", 1, "is 4294967296,"},
      {"money", "-1", 0, "is -1,"},
      {"money", "x'00ff'", 0, "is a blob of 2 bytes,"},
      {"playNum", "'lots'", 0, "is \"lots\","},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.sql);
    ASSERT_NO_FATAL_FAILURE(
        storeRecordAndEdit(std::string("UPDATE prefs SET value = ") + c.sql + " WHERE key = '" + c.key + "'"));

    host::LogCapture capture;
    ASSERT_TRUE(MasterData::DataCheck());
    MasterData::DataLoad();
    const std::map<std::string, std::int32_t> expected = {{"level", 4}, {"money", 970}, {"playNum", 9}};
    for (const auto& [key, value] : expected) {
      const std::int32_t loaded = key == "level" ? MasterData::PlayerClass::level
                                  : key == "money" ? MasterData::PlayerClass::money
                                                   : MasterData::PlayerClass::playNum;
      EXPECT_EQ(loaded, key == c.key ? c.loaded : value) << key;
    }
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(std::string("saved ") + c.key + " " + c.shown), std::string::npos)
        << capture.lines()[0];
    MasterData::DataSave();
    EXPECT_EQ(store().getInt(c.key), c.loaded);
  }
}

TEST(MasterDataDates, FormatAndParse) {
  std::chrono::sys_seconds t;
  ASSERT_TRUE(MasterData::ParseDateTime("2024/02/29 23:59:58", t));
  EXPECT_EQ(MasterData::FormatDateTime(t), "2024/02/29 23:59:58");
  for (const char* bad : {"2023/02/29 00:00:00", "2024/1/2 03:04:05", "2024/01/02 24:00:00", "2024/01/02T03:04:05", ""})
    EXPECT_FALSE(MasterData::ParseDateTime(bad, t)) << bad;
}

TEST(MasterDataTable, SushiPricesAndNames) {
  EXPECT_EQ(MasterData::SushiDic.size(), 6u);
  EXPECT_EQ(MasterData::SushiDic.at(MasterData::SushiIndex::Tuna).price, 500);
  EXPECT_EQ(MasterData::SushiDic.at(MasterData::SushiIndex::Roll).name, "巻き寿司");
  EXPECT_STREQ(MasterData::SushiIndexName(MasterData::SushiIndex::Gunkan), "Gunkan");
}

// The tuning values are designer data: a scene's MasterData component makes them the run's.
TEST_F(MasterDataTest, TheScenesFieldsBecomeTheRunsTuningAndEveryStageTheyNameMustExist) {
  game::registerAllComponentTypes();
  assets.write("Stage/Stage1.json", R"({"name": "Stage"})");
  assets.write("Stage/Stage2.json", R"({"name": "Stage"})");
  assets.write("Scenes/Main.json", R"({"nodes": [{"components": [{"type": "MasterData", "stageNum": 2,
      "laneSpeed": 4, "gageColorCode": ["#000000", "#ffffff"]}]}]})");
  restart();
  engine->loadScene("Main");
  EXPECT_EQ(MasterData::Setting.stageNum, 2);
  EXPECT_FLOAT_EQ(MasterData::Setting.laneSpeed, 4);
  EXPECT_FLOAT_EQ(MasterData::Setting.makeSpeed, 30) << "a field the scene leaves out keeps its default";
  EXPECT_EQ(MasterData::Setting.gageColorCode.size(), 2u);

  // A stage count past the templates would fail only at the level that first draws the missing one.
  restart({{"MasterData", "stageNum", "3"}});
  try {
    engine->loadScene("Main");
    ADD_FAILURE() << "stage 3 has no template";
  } catch (const host::SceneDataError& e) {
    EXPECT_NE(std::string(e.what()).find("Stage/Stage3"), std::string::npos) << e.what();
  }

  // A stage that is not played yet is checked at the start all the same, with its error's place.
  assets.write("Stage/Stage2.json", "{\n  \"name\": \"Stage\",,\n}");
  restart();
  try {
    engine->loadScene("Main");
    ADD_FAILURE() << "stage 2 is broken";
  } catch (const host::SceneDataError& e) {
    EXPECT_NE(std::string(e.what()).find("Stage/Stage2.json: line 2, column 19"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("syntax error"), std::string::npos) << e.what();
  }
}

TEST(TuningOverrides, EveryValueIsCheckedBeforeARunStarts) {
  game::registerAllComponentTypes();
  struct Case {
    const char* type;
    const char* field;
    const char* value;
    const char* error;  // nullptr: accepted
  };
  const Case cases[] = {
      {"MasterData", "laneSpeed", "4", nullptr},
      {"MasterData", "tentionRate", "0", nullptr},
      {"MasterData", "gageColorCode", "#000000,#ff0000", nullptr},
      {"GameSetting", "Test.gameSpeed", "0", nullptr},
      {"MasterData", "laneSpeed", "-5", "--set: MasterData.laneSpeed: expected a finite number above 0, found \"-5\""},
      {"MasterData", "laneSpeed", "0", "expected a finite number above 0"},
      {"MasterData", "makeSpeed", "nan", "expected a finite number, found \"nan\""},
      {"MasterData", "tentionUpSpeed", "inf", "expected a finite number"},
      {"MasterData", "tentionDownSpeed", "-0.1", "expected a finite number of at least 0"},
      {"MasterData", "stageNum", "0", "expected a stage count of at least 1"},
      {"MasterData", "maxNum", "1.5", "expected a whole number"},
      {"MasterData", "gageColorCode", "", "expected one or more HTML colour texts"},
      {"MasterData", "gageColorCode", "#d9e021,red-ish", "expected one or more HTML colour texts"},
      {"GameSetting", "Test.gameSpeed", "nan", "--set: GameSetting.Test.gameSpeed: expected a finite number"},
      {"GameSetting", "Test.gameSpeed", "-5", "expected a finite time scale of at least 0"},
      {"MasterData", "lanespeed", "4", "--set: MasterData.lanespeed: MasterData has no field lanespeed"},
      {"Masterdata", "laneSpeed", "4", "--set: Masterdata.laneSpeed: no component type Masterdata"},
  };
  for (const Case& c : cases) {
    const host::FieldOverride o{c.type, c.field, c.value};
    std::string error = "accepted";
    try {
      host::SceneLoader::checkOverride(o);
    } catch (const host::FieldOverrideError& e) {
      error = e.what();
    }
    const std::string label = std::string(c.type) + "." + c.field + "=" + c.value;
    if (!c.error) EXPECT_EQ(error, "accepted") << label;
    else EXPECT_NE(error.find(c.error), std::string::npos) << label << ": " << error;
  }
  EXPECT_FLOAT_EQ(MasterData::Setting.laneSpeed, 5) << "checking a value changes no run's tuning";
}

}  // namespace
