// The game's own keyword table, assets/Text/keywords.csv: well formed, complete in every language,
// and holding a row for every key that the game's scene and templates use.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/keyword_tool.h"
#include "app/session.h"
#include "game/localize/keyword_table.h"
#include "game/localize/localize_setting.h"
#include "host/resources.h"
#include "host/regular_file.h"

namespace {

using game::LocalizeSetting;

std::filesystem::path tableFile() { return host::defaultAssetRoot() / "Text" / "keywords.csv"; }

std::vector<std::vector<std::string>> tableRows() {
  const std::string text = host::readRegularFile(tableFile(), host::kMaxTextFileBytes);
  std::vector<std::vector<std::string>> rows;
  game::KeywordTable::ForEachLine(text, [&](std::string_view line, std::size_t) {
      rows.push_back(game::KeywordTable::SplitRow(line));
      return true;
    });
  return rows;
}

bool hasAsciiLetter(const std::string& cell) {
  return std::any_of(cell.begin(), cell.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

TEST(GameKeywords, EveryRowHasAKeyAndSevenTranslationsAndNoEmptyCell) {
  const auto rows = tableRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"KEY", "JP", "EN", "KO", "ZH_CN", "ZH_TW", "ES", "PT"}));
  std::set<std::string> keys;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    SCOPED_TRACE("line " + std::to_string(r + 1) + ": " + row[0]);
    EXPECT_EQ(row.size(), 1u + LocalizeSetting::kLanguageCount) << "a comma inside a text splits its cell";
    EXPECT_TRUE(keys.insert(row[0]).second) << "a key twice";
    for (const std::string& cell : row) {
      EXPECT_FALSE(cell.empty());
      EXPECT_FALSE(!cell.empty() && (cell.front() == ' ' || cell.back() == ' ')) << "a blank at a cell's edge shows";
    }
  }
}

TEST(GameKeywords, NoEnglishIsLeftInTheOtherLanguages) {
  const auto rows = tableRows();
  const auto column = [](LocalizeSetting::LanguageIndex language) { return 1 + static_cast<std::size_t>(language); };
  using L = LocalizeSetting::LanguageIndex;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    if (row.size() != 1u + LocalizeSetting::kLanguageCount) continue;  // reported by the test above
    SCOPED_TRACE(row[0]);
    const std::string& english = row[column(L::EN)];
    for (L language : {L::JP, L::KO, L::ZH_CN, L::ZH_TW}) {
      EXPECT_FALSE(hasAsciiLetter(row[column(language)])) << LocalizeSetting::LanguageIndexName(language);
    }
    for (L language : {L::ES, L::PT}) {
      EXPECT_NE(row[column(language)], english) << LocalizeSetting::LanguageIndexName(language);
    }
  }
}

TEST(GameKeywords, HoldsTheKeysOfEveryScreen) {
  std::set<std::string> keys;
  for (const auto& row : tableRows()) keys.insert(row[0]);
  for (const char* key : {"TapToStart", "Vibration", "AnotherGame", "On", "Off", "Tension", "Continue", "WatchAd",
                          "Submit", "Cancel", "Progress", "Clear", "Great", "Miss", "TapToReturn", "Level"})
    EXPECT_TRUE(keys.count(key)) << key;
}

TEST(GameKeywords, EveryConverterOfTheSceneAndItsTemplatesHasARow) {
  app::RunOptions options;
  options.engine.mode = host::RunMode::Headless;  // the store stays in memory: no dataDir
  app::Session session(std::move(options));
  app::loadAllTemplates(session.engine());
  const LocalizeSetting::ImportReport report = LocalizeSetting::ImportText(tableFile());
  EXPECT_EQ(report.missingKeys, std::vector<std::string>{}) << "keys used by converters with no row in the table";
  EXPECT_EQ(report.rowCount, tableRows().size());
}

}  // namespace
