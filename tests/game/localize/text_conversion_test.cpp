// The language decision at creation and what a text converter shows for it, over a keyword table
// with the awkward rows the plain format allows.

#include <gtest/gtest.h>

#include "game/localize/localize_setting.h"
#include "game/localize/text_converter.h"
#include "host/log.h"
#include "host/ui/text_face.h"
#include "localize_fixture.h"

namespace {

using game::LocalizeSetting;
using Language = LocalizeSetting::LanguageIndex;
using localize_test::convertedLabel;
using localize_test::SceneRun;
using localize_test::settingNode;

constexpr const char* kTable =
    "KEY,JP,EN,KO,ZH_CN,ZH_TW,ES,PT\n"
    "Hello,こんにちは,Hello,안녕하세요,你好,妳好,Hola,Olá\n"
    "Short,短い,Short\n"
    "Blank, 空白,Blank,공백,空白,空白,Espacio,Espaço\n"
    "Comma,読点,Hello, world,쉼표,逗号,逗號,Coma,Vírgula\n"
    "Twice,一回目,First,첫째,第一,第一,Primero,Primeiro\n"
    "Twice,二回目,Second,둘째,第二,第二,Segundo,Segundo\n";

struct ConversionCase {
  const char* name;
  const char* systemLanguage;
  const char* settingFields;  // extra LocalizeSetting fields
  const char* key;
  const char* shown;          // the converted text
  Language decided;
};

TEST(TextConversion, LanguageChoiceAndRowLookup) {
  const ConversionCase cases[] = {
      {"French falls back to English", "French", "", "Hello", "Hello", Language::EN},
      {"Manual Korean on a Japanese system", "Japanese", R"("localizeType": "Manual", "languageIndex": "KO")", "Hello",
       "안녕하세요", Language::KO},
      {"Manual keeps the set language even when it matches no system", "English",
       R"("localizeType": "Manual", "languageIndex": "ZH_TW")", "Hello", "妳好", Language::ZH_TW},
      {"a short row shown in Spanish is padded with empty cells", "Spanish", "", "Short", "", Language::ES},
      {"a blank after the comma belongs to the cell", "Japanese", "", "Blank", " 空白", Language::JP},
      {"a comma inside a translation shifts the later languages", "Korean", "", "Comma", " world", Language::KO},
      {"the shift reaches the last language", "Portuguese", "", "Comma", "Coma", Language::PT},
      {"the first of two rows with one key wins", "English", "", "Twice", "First", Language::EN},
      {"the header row is the row of KEY", "ChineseTraditional", "", "KEY", "ZH_TW", Language::ZH_TW},
      {"the header row in Simplified Chinese", "ChineseSimplified", "", "KEY", "ZH_CN", Language::ZH_CN},
      {"no row for the key keeps the scene's text", "Japanese", "", "Missing", "scene text", Language::JP},
      {"keys compare case-sensitively", "English", "", "hello", "scene text", Language::EN},
      {"keys compare whole fields", "English", "", "Hell", "scene text", Language::EN},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRun run(settingNode(c.settingFields) + "," + convertedLabel("Label", c.key), kTable, c.systemLanguage);
    EXPECT_EQ(LocalizeSetting::Instance()->languageIndex, c.decided) << "decided at creation";
    EXPECT_EQ(run.text("Label"), "scene text") << "nothing converts before the first frame";
    run.engine.runFrame();
    EXPECT_EQ(run.text("Label"), c.shown);
    EXPECT_EQ(run.engine.scene().findByName("Label")->getComponent<game::TextConverter>()->languageIndex, c.decided);
  }
}

TEST(TextConversion, EverySystemLanguageSelectsItsLanguageAndFace) {
  struct Expected {
    const char* systemLanguage;
    Language language;
    host::TextFace face;
  };
  const Expected expected[] = {
      {"Japanese", Language::JP, host::TextFace::Japanese},
      {"English", Language::EN, host::TextFace::Japanese},
      {"Korean", Language::KO, host::TextFace::Korean},
      {"ChineseSimplified", Language::ZH_CN, host::TextFace::SimplifiedChinese},
      {"ChineseTraditional", Language::ZH_TW, host::TextFace::TraditionalChinese},
      {"Spanish", Language::ES, host::TextFace::Japanese},
      {"Portuguese", Language::PT, host::TextFace::Japanese},
      {"German", Language::EN, host::TextFace::Japanese},
      {"Unknown", Language::EN, host::TextFace::Japanese},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.systemLanguage);
    host::setTextLanguage(host::TextFace::TraditionalChinese);  // whatever came before
    host::setTextLanguage(host::TextFace::Korean);
    SceneRun run(settingNode(""), kTable, e.systemLanguage);
    EXPECT_EQ(LocalizeSetting::Instance()->languageIndex, e.language);
    EXPECT_EQ(host::textLanguage(), e.face);
  }
  // The face follows the language shown, not the system's: Korean glyphs on a Japanese phone.
  SceneRun manual(settingNode(R"("localizeType": "Manual", "languageIndex": "KO")"), kTable, "Japanese");
  EXPECT_EQ(host::textLanguage(), host::TextFace::Korean);
}

TEST(TextConversion, LanguageTableListsTheSevenLanguagesInIndexOrder) {
  const std::pair<const char*, const char*> names[] = {
      {"日本語", "Japanese"},          {"English", "English"},    {"한국어", "Korean"}, {"简体字", "ChineseSimplified"},
      {"繁體字", "ChineseTraditional"}, {"Español", "Spanish"}, {"Português", "Portuguese"}};
  ASSERT_EQ(LocalizeSetting::LanguageDic.size(), static_cast<std::size_t>(LocalizeSetting::kLanguageCount));
  std::int32_t n = 0;
  for (const auto& [index, language] : LocalizeSetting::LanguageDic) {
    EXPECT_EQ(static_cast<std::int32_t>(index), n);
    EXPECT_EQ(language.languageIndex, index);
    EXPECT_EQ(language.languageName, names[n].first);
    EXPECT_EQ(language.systemLanguage, names[n].second);
    ++n;
  }
}

TEST(TextConversion, WithoutATableTextsKeepTheSceneText) {
  SceneRun run(settingNode("", /*withTable=*/false) + "," + convertedLabel("Label", "Hello"), "", "Japanese");
  run.engine.runFrame();
  EXPECT_EQ(run.text("Label"), "scene text");
}

TEST(TextConversion, ATableNameThatNamesNoResourceKeepsTextsAndSaysSo) {
  host::LogCapture log;
  SceneRun run(settingNode(R"("keywordTextAsset": "Text/Nothing")", /*withTable=*/false) + "," +
                   convertedLabel("Label", "Hello"),
               kTable, "Japanese");
  run.engine.runFrame();
  EXPECT_EQ(run.text("Label"), "scene text");
  EXPECT_TRUE(log.contains("LocalizeSetting: no text resource \"Text/Nothing\"; texts stay as the scene wrote them"));
}

TEST(TextConversion, EachConverterConvertsOnceWhenItStartsAndLaterOnesToo) {
  SceneRun run(settingNode("") + "," + convertedLabel("Label", "Hello"), kTable, "Spanish");
  run.engine.runFrame();
  ASSERT_EQ(run.text("Label"), "Hola");
  host::Text& label = *run.engine.scene().findByName("Label")->getComponent<host::Text>();
  label.setText("changed by the game");
  run.engine.runFrame();
  EXPECT_EQ(label.text(), "changed by the game") << "a converter runs once";

  host::Node& later = run.engine.scene().createNode("Later");
  later.addComponent<host::Text>().setText("scene text");
  later.addComponent<game::TextConverter>().key = "Hello";
  EXPECT_EQ(run.text("Later"), "scene text");
  run.engine.runFrame();
  EXPECT_EQ(run.text("Later"), "Hola");
}

TEST(TextConversion, ARowBreaksAtLfCrAndCrLfAndAByteOrderMarkIsNoPartOfTheFirstKey) {
  SceneRun run(settingNode("") + "," + convertedLabel("A", "KEY") + "," + convertedLabel("B", "B") + "," +
                   convertedLabel("C", "C") + "," + convertedLabel("D", "D"),
               "\xEF\xBB\xBFKEY,JP,EN\rB,b,bee\r\nC,c,sea\nD,d,dee", "English");
  run.engine.runFrame();
  EXPECT_EQ(run.text("A"), "EN");
  EXPECT_EQ(run.text("B"), "bee");
  EXPECT_EQ(run.text("C"), "sea");
  EXPECT_EQ(run.text("D"), "dee");
}

TEST(GetKeyword, PadsShortRowsKeepsLongOnesAndFindsNothingWithoutATable) {
  const std::optional<std::string> table = "Short,a\nLong,1,2,3,4,5,6,7,8,9\n,empty key\n";
  EXPECT_EQ(LocalizeSetting::GetKeyword("Short", table), (std::vector<std::string>{"a", "", "", "", "", "", ""}));
  EXPECT_EQ(LocalizeSetting::GetKeyword("Long", table),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(LocalizeSetting::GetKeyword("", table),
            (std::vector<std::string>{"empty key", "", "", "", "", "", ""}));
  EXPECT_EQ(LocalizeSetting::GetKeyword("Nothing", table), std::nullopt);
  EXPECT_EQ(LocalizeSetting::GetKeyword("Short", std::nullopt), std::nullopt);
  EXPECT_EQ(LocalizeSetting::GetKeyword("", std::string()), std::nullopt) << "an empty text has no rows";
}

}  // namespace
