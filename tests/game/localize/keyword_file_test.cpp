// The developers' keyword files: the template that ExportText writes from the converters the host
// holds, and what ImportText reads back and reports.

#include <gtest/gtest.h>

#include <filesystem>

#include "game/localize/keyword_table.h"
#include "game/localize/localize_setting.h"
#include "host/log.h"
#include "localize_fixture.h"
#include "host/regular_file.h"

namespace {

using game::LocalizeSetting;
using localize_test::convertedLabel;
using localize_test::SceneRun;
using localize_test::settingNode;

constexpr const char* kBom = "\xEF\xBB\xBF";

// Three converters in the scene keyed a, "b," and a again, and a loaded template with one more.
struct ConverterScene : SceneRun {
  ConverterScene()
      : SceneRun(settingNode("") + "," + convertedLabel("First", "a") + "," +
                     R"({"name": "Panel", "children": [)" + convertedLabel("Second", "b,") + "]}," +
                     convertedLabel("Third", "a"),
                 "KEY,JP,EN,KO,ZH_CN,ZH_TW,ES,PT\na,あ,A,아,啊,啊,A,A\n") {
    assets.write("Ui/Badge.json", convertedLabel("Badge", "badge"));
    engine.resources().loadTemplate("Ui/Badge");
  }
  std::string read(const std::filesystem::path& file) { return host::readRegularFile(file, host::kMaxTextFileBytes); }
};

TEST(ExportText, WritesTheHeaderThenOneKeyPerConverterSceneFirstThenTemplates) {
  ConverterScene run;
  const auto file = run.assets.path() / "template.csv";
  host::LogCapture log;
  host::Log::setEnabled(true);
  LocalizeSetting::ExportText(file);
  host::Log::setEnabled(false);
  EXPECT_EQ(run.read(file), std::string(kBom) + "KEY,JP,EN,KO,ZH_CN,ZH_TW,ES,PT\na\nb\na\nbadge")
      << "trailing commas trimmed, one line per converter, no line end at the end";
  EXPECT_TRUE(log.contains("ExportText(" + file.string() + ")"));

  // Overwrites what was there.
  run.engine.scene().destroy(*run.engine.scene().findByName("Panel"));
  run.engine.runFrame();
  LocalizeSetting::ExportText(file);
  EXPECT_EQ(run.read(file), std::string(kBom) + "KEY,JP,EN,KO,ZH_CN,ZH_TW,ES,PT\na\na\nbadge");
}

TEST(ExportText, AnUnwritablePathReachesTheCaller) {
  ConverterScene run;
  EXPECT_THROW(LocalizeSetting::ExportText(run.assets.path() / "no-such-folder" / "template.csv"),
               std::filesystem::filesystem_error);
}

TEST(ImportText, ReportsKeysWithoutRowsAndRowsWithoutConvertersAndChangesNothing) {
  ConverterScene run;
  const auto file = run.assets.write("filled.csv", std::string(kBom) +
                                                       "KEY,JP,EN,KO,ZH_CN,ZH_TW,ES,PT\n"
                                                       "a,あ,A\n"
                                                       "badge,バッジ,Badge\n"
                                                       "old,古い,Old\n");
  host::LogCapture log;
  host::Log::setEnabled(true);
  const LocalizeSetting::ImportReport report = LocalizeSetting::ImportText(file);
  host::Log::setEnabled(false);
  EXPECT_TRUE(log.contains("ImportText(" + file.string() + ")"));
  EXPECT_EQ(report.rowCount, 4u);
  EXPECT_EQ(report.converterCount, 4u);
  EXPECT_EQ(report.missingKeys, std::vector<std::string>{"b,"}) << "a converter key is looked up as it is";
  EXPECT_EQ(report.unusedKeys, std::vector<std::string>{"old"}) << "the header row is not reported";

  run.engine.runFrame();
  EXPECT_EQ(run.text("First"), "A") << "the scene's own table still translates; the import applied nothing";
  EXPECT_EQ(run.text("Second"), "scene text");
}

TEST(ImportText, AKeyThatOccursTwiceFailsWithItsLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string key;
    std::size_t line, firstLine;
  };
  const Case cases[] = {
      {"a repeated key", std::string(kBom) + "KEY,JP\na,あ\nb,い\na,う\n", "a", 4, 2},
      {"two empty lines are two empty keys", "KEY,JP\n\r\nx\n\n", "", 4, 2},
      {"a second header", "KEY,JP\nKEY,EN", "KEY", 2, 1},
  };
  ConverterScene run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = run.assets.write("dup.csv", c.text);
    try {
      LocalizeSetting::ImportText(file);
      ADD_FAILURE() << "no error";
    } catch (const game::KeywordTable::DuplicateKeyError& e) {
      EXPECT_EQ(e.key(), c.key);
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.firstLine(), c.firstLine);
      EXPECT_EQ(std::string(e.what()), file.string() + ":" + std::to_string(c.line) + ": the key \"" + c.key +
                                           "\" is already in the table (line " + std::to_string(c.firstLine) + ")");
    }
  }
  // One trailing line end starts no further row, so a file that ends with one is fine.
  EXPECT_NO_THROW(LocalizeSetting::ImportText(run.assets.write("end.csv", "KEY,JP\na\n")));
}

TEST(ImportText, AFileThatCannotBeReadReachesTheCallerSayingWhatItIs) {
  ConverterScene run;
  const struct {
    std::filesystem::path file;
    const char* reason;
  } cases[] = {{run.assets.path() / "missing.csv", "no such file"},
               {run.assets.path(), "it is a folder, not a regular file"},
               {"/dev/null", "it is a device, not a regular file"}};
  for (const auto& c : cases) {
    try {
      LocalizeSetting::ImportText(c.file);
      ADD_FAILURE() << c.file << " was read";
    } catch (const host::FileReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.file.string() + "\": " + c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(ImportText, ReadsBackWhatExportWrote) {
  ConverterScene run;
  const auto file = run.assets.path() / "template.csv";
  LocalizeSetting::ExportText(file);
  // "a" twice: the template of a scene that uses a key on two texts cannot be read back unedited.
  EXPECT_THROW(LocalizeSetting::ImportText(file), game::KeywordTable::DuplicateKeyError);
  run.engine.scene().destroy(*run.engine.scene().findByName("Third"));
  run.engine.runFrame();
  LocalizeSetting::ExportText(file);
  const auto report = LocalizeSetting::ImportText(file);
  EXPECT_EQ(report.missingKeys, std::vector<std::string>{"b,"}) << "exported trimmed, looked up as written";
  EXPECT_EQ(report.unusedKeys, std::vector<std::string>{"b"});
}

}  // namespace
