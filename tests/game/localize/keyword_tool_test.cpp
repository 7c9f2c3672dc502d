// `sushi --export-keywords FILE` and `sushi --import-keywords FILE`: a scene loaded with all its
// templates, one keyword operation, an exit code.

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/keyword_tool.h"
#include "host/resources.h"
#include "localize_fixture.h"
#include "host/regular_file.h"

namespace {

using localize_test::convertedLabel;

// An asset folder with a scene of two converters and a template (never placed by the scene) with a
// third; the tool's runs read it.
struct ToolAssets {
  ToolAssets() {
    assets.write("Scenes/Tool.json", R"({"nodes": [)" + convertedLabel("Title", "Title") + "," +
                                         convertedLabel("Button", "Start") + "]}");
    assets.write("Ui/Badge.json", convertedLabel("Badge", "Badge"));
    assets.write("Text/keywords.csv", "KEY,JP,EN\nTitle,題,Title\n");
  }
  app::RunOptions options(std::vector<std::string> args) const {
    args.insert(args.end(), {"--scene", "Tool"});
    app::RunOptions o = app::parseCommandLine(args);
    o.engine.assetRoot = assets.path();
    return o;
  }
  struct Result {
    int code;
    std::string out, err;
  };
  Result run(const std::vector<std::string>& args) const {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = app::runKeywordTool(options(args));
    std::string out = testing::internal::GetCapturedStdout();
    return {code, out, testing::internal::GetCapturedStderr()};
  }
  test::TempDir assets;
};

TEST(KeywordTool, ExportWritesTheSceneAndTemplateKeys) {
  ToolAssets a;
  const std::string file = (a.assets.path() / "template.csv").string();
  const auto r = a.run({"--export-keywords", file});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(host::readRegularFile(file, host::kMaxTextFileBytes), "\xEF\xBB\xBFKEY,JP,EN,KO,ZH_CN,ZH_TW,ES,PT\nTitle\nStart\nBadge");
  EXPECT_EQ(r.out, file + ": keyword template written\n");
}

TEST(KeywordTool, ImportReportsMissingAndUnusedKeysAndExitsZero) {
  ToolAssets a;
  const auto file = a.assets.write("filled.csv", "KEY,JP,EN\nTitle,題,Title\nOld,古,Old\nGone,無,Gone\n");
  const auto r = a.run({"--import-keywords", file.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, file.string() + ": 4 rows, 3 converters\n"
                                   "keys without a row (2): \"Start\", \"Badge\"\n"
                                   "rows no converter uses (2): \"Old\", \"Gone\"\n");

  const auto complete = a.assets.write("complete.csv", "KEY\nTitle\nStart\nBadge");
  EXPECT_EQ(a.run({"--import-keywords", complete.string()}).out,
            complete.string() + ": 4 rows, 3 converters\nkeys without a row (0)\nrows no converter uses (0)\n");
}

TEST(KeywordTool, ImportFailsOnTheFirstDuplicateKeyWithItsLine) {
  ToolAssets a;
  const auto file = a.assets.write("dup.csv", "KEY,JP\nTitle,題\nStart,始\nTitle,題\nStart,始\n");
  const auto r = a.run({"--import-keywords", file.string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "sushi: " + file.string() + ":4: the key \"Title\" is already in the table (line 2)\n");
  EXPECT_EQ(r.out, "") << "no report for a file that cannot be read as a table";
}

TEST(KeywordTool, FilesThatCannotBeReadOrWrittenExitTwo) {
  ToolAssets a;
  EXPECT_EQ(a.run({"--import-keywords", (a.assets.path() / "missing.csv").string()}).code, 2);
  EXPECT_EQ(a.run({"--export-keywords", (a.assets.path() / "no" / "such" / "dir.csv").string()}).code, 2);
}

TEST(KeywordTool, FlagsNeedAFileAndComeOneAtATime) {
  EXPECT_THROW(app::parseCommandLine({"--export-keywords"}), app::CommandLineError);
  EXPECT_THROW(app::parseCommandLine({"--export-keywords", "a.csv", "--import-keywords", "b.csv"}),
               app::CommandLineError);
  const app::RunOptions o = app::parseCommandLine({"--import-keywords", "b.csv"});
  EXPECT_TRUE(app::keywordToolRequested(o));
  EXPECT_FALSE(app::keywordToolRequested(app::parseCommandLine({"--headless"})));
}

}  // namespace
