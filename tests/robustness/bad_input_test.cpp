// Bad input given to the real `sushi` process: each case must end the way the README promises
// (exit code), say what is wrong and where (the message names the file, line or flag), never
// crash or hang, and keep whatever good data was there (a damaged record is moved aside, not
// deleted; a good record is never overwritten by a failed start).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/pointer_script.h"
#include "host/prefs_store.h"
#include "process_run.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

using test::Workspace;

void storeGoodRecord(const fs::path& dataDir, int money) {
  host::PrefsStore store(dataDir);
  store.setInt("vibration", 1);
  store.setInt("level", 3);
  store.setInt("money", money);
  store.setInt("playNum", 4);
  store.setString("startDateTime", "2026/01/02 03:04:05");
  store.save();
}

std::vector<fs::path> filesNamed(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

// Rewrites the first occurrence of `from` in an asset file of the workspace; the case fails if the
// asset no longer holds it (the damage would test nothing).
void replaceFirst(Workspace& w, const std::string& asset, const std::string& from, const std::string& to) {
  std::string text = test::readText(w.assets / asset);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << asset << " holds no " << from;
  text.replace(at, from.size(), to);
  w.write("assets/" + asset, text);
}

struct BadInputCase {
  std::string name;
  // Damages the workspace and returns the flags of the run.
  std::function<std::vector<std::string>(Workspace&)> prepare;
  int exitCode;
  // Each must appear in the output; "@DATA@" and "@ASSETS@" stand for the case's folders.
  std::vector<std::string> messages;
  // What must still hold after the run (good data kept, damaged data kept aside).
  std::function<void(const Workspace&)> afterwards = [](const Workspace&) {};
  std::vector<std::string> environment = {};
};

std::string expand(std::string text, const Workspace& w) {
  for (const auto& [marker, value] : {std::pair{std::string("@DATA@"), w.data.string()},
                                      std::pair{std::string("@ASSETS@"), w.assets.string()}}) {
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker))
      text.replace(at, marker.size(), value);
  }
  return text;
}

const std::string kNotADatabase(4096, 'x');

std::vector<BadInputCase> cases() {
  return {
      {"PrefsFileIsNotADatabase",
       [](Workspace& w) {
         w.write("data/prefs.sqlite3", kNotADatabase);
         return w.headless({"--frames", "60"});
       },
       0,
       {"prefs: @DATA@/prefs.sqlite3 was damaged", "moved it to @DATA@/prefs.sqlite3.damaged-"},
       [](const Workspace& w) {
         const auto kept = filesNamed(w.data, "prefs.sqlite3.damaged-");
         ASSERT_EQ(kept.size(), 1u);
         EXPECT_EQ(test::readText(kept[0]), kNotADatabase) << "the damaged file must be kept as it was";
         host::PrefsStore fresh(w.data);
         EXPECT_TRUE(fresh.hasKey("startDateTime")) << "the run saved a new record";
       }},
      {"PrefsFileIsTruncated",
       [](Workspace& w) {
         {
           host::PrefsStore store(w.data);
           for (int i = 0; i < 400; ++i) store.setString("filler" + std::to_string(i), std::string(100, 'f'));
           store.save();
         }
         storeGoodRecord(w.data, 777);
         const auto file = w.data / "prefs.sqlite3";
         fs::resize_file(file, fs::file_size(file) / 2);
         return w.headless({"--frames", "60"});
       },
       0,
       {"prefs: @DATA@/prefs.sqlite3 was damaged"},
       [](const Workspace& w) { EXPECT_EQ(filesNamed(w.data, "prefs.sqlite3.damaged-").size(), 1u); }},
      {"DataFolderCannotBeCreated",
       [](Workspace& w) {
         // A regular file where a folder is needed: unwritable even for root.
         w.write("blocker", "a file");
         return std::vector<std::string>{"--headless", "--autoplay", "--frames", "60", "--data-dir",
                                         (w.root.path() / "blocker" / "data").string()};
       },
       // The run plays from memory, and says at the end that its record could not be kept.
       4,
       {"prefs: cannot read the saved record in folder", "blocker/data", "keeping the settings in memory",
        "the record could not be saved"}},
      {"SavedLevelIsZero",
       [](Workspace& w) {
         {
           host::PrefsStore store(w.data);
           store.setInt("level", 0);
         }
         return w.headless({"--frames", "60"});
       },
       0,
       {"saved level is 0, not a whole number of at least 1; using 1 instead"},
       [](const Workspace& w) {
         host::PrefsStore store(w.data);
         EXPECT_EQ(store.getInt("level"), 1);
         EXPECT_GE(store.getInt("money"), 555) << "the rest of the record must still load";
       }},
      {"SavedMoneyIsText",
       [](Workspace& w) {
         {
           host::PrefsStore store(w.data);
           store.setString("money", "a lot");
         }
         return w.headless({"--frames", "60"});
       },
       0,
       {"saved money is \"a lot\", not a whole number of at least 0; using 0 instead"},
       [](const Workspace& w) { EXPECT_EQ(host::PrefsStore(w.data).getInt("level"), 3); }},
      {"SceneFileIsMissing", [](Workspace& w) { return w.headless({"--frames", "10", "--scene", "Nowhere"}); }, 1,
       {"Nowhere.json"},
       [](const Workspace& w) {
         host::PrefsStore store(w.data);
         EXPECT_EQ(store.getInt("money"), 555) << "a failed start must not touch the record";
       }},
      {"SceneFileIsBrokenJson",
       [](Workspace& w) {
         const auto file = w.assets / "Scenes" / "Main.json";
         const std::string text = test::readText(file);
         w.write("assets/Scenes/Main.json", text.substr(0, text.size() / 2));
         return w.headless({"--frames", "10"});
       },
       1,
       {"Main.json", "line"},
       [](const Workspace& w) { EXPECT_EQ(host::PrefsStore(w.data).getInt("money"), 555); }},
      {"TemplateFileIsBrokenJson",
       [](Workspace& w) {
         for (int n = 1; n <= 6; ++n) w.write("assets/Object/Sushi" + std::to_string(n) + ".json", "{\"name\": ");
         return w.headless({"--frames", "3000"});
       },
       1,
       {"Object/Sushi", ".json"}},
      {"TemplateMeshKindIsUnknown",
       [](Workspace& w) {
         replaceFirst(w, "Object/Sushi6.json", "\"mesh\": \"RoundedBox\"", "\"mesh\": \"Pyramid\"");
         return w.headless({"--frames", "3000"});
       },
       1,
       {"Object/Sushi6.json", "/children/0/children/0/components/0/mesh", "RoundedBox Tube"}},
      {"TemplateMeshRadiusDoesNotFitItsBox",
       [](Workspace& w) {
         replaceFirst(w, "Object/Sushi6.json", "\"radius\": 0.09", "\"radius\": 0.5");
         return w.headless({"--frames", "3000"});
       },
       1,
       {"Object/Sushi6.json", "/children/0/children/0/components/0/radius", "from 0 to half its smallest side (0.1)"}},
      {"TemplateFileIsMissing",
       [](Workspace& w) {
         fs::remove(w.assets / "Ui" / "Money.json");
         return w.headless({"--frames", "3000"});
       },
       1,
       {"Ui/Money"}},
      {"TemplateIncludesItself",
       [](Workspace& w) {
         auto stage = nlohmann::json::parse(test::readText(w.assets / "Stage" / "Stage1.json"));
         stage["children"].push_back({{"template", "Stage/Stage1"}});
         w.write("assets/Stage/Stage1.json", stage.dump());
         // One stage template, so that the stored level (555) plays this one.
         return w.headless({"--frames", "10", "--set", "MasterData.stageNum=1"});
       },
       1,
       {"assets/Stage/Stage1.json: /children/", "template \"Stage/Stage1\" includes itself: Stage/Stage1 -> Stage/Stage1"}},
      {"SceneNestedTensOfThousandsDeep",
       [](Workspace& w) {
         std::string nodes;
         for (int i = 0; i < 30000; ++i) nodes += "{\"children\": [";
         for (int i = 0; i < 30000; ++i) nodes += "]}";
         w.write("assets/Scenes/Main.json", "{\"nodes\": [" + nodes + "]}");
         return w.headless({"--frames", "10"});
       },
       1,
       {"assets/Scenes/Main.json: line 1, column ", "nested more than 512 deep"}},
      {"KeywordTableHasBrokenRows",
       [](Workspace& w) {
         w.write("assets/Text/keywords.csv",
                 "KEY,JP,EN\nTitle\n,,,,,,,,,,,,,,,,,,,,,,,,,,,\n\xff\xfe\x00garbage\nTapToStart,only one\n" +
                     std::string(100000, ',') + "\n");
         return w.headless({"--frames", "600", "--system-language", "English"});
       },
       0,
       {}},
      {"SoundFileIsMissing",
       [](Workspace& w) {
         fs::remove(w.assets / "Sound" / "Place.wav");
         return w.headless({"--frames", "600", "--log"});
       },
       0,
       {"sound \"Sound/Place\": cannot play @ASSETS@/Sound/Place.wav (no such file); the game goes on without it",
        "HitGeta(", "PlaySound(Sound/Money)"}},
      {"SoundFileIsBroken",  // offscreen: the mixer on SDL's dummy driver is what meets the file
       [](Workspace& w) {
         fs::resize_file(w.assets / "Sound" / "Music.wav", 1000);
         return std::vector<std::string>{"--offscreen", "--autoplay", "--frames", "40", "--dt", "0.033", "--log",
                                         "--data-dir", w.data.string()};
       },
       0,
       {"sound \"Sound/Music\": cannot play @ASSETS@/Sound/Music.wav (truncated data chunk)", "PlaySound(Sound/Place)"}},
      {"PointerScriptIsBroken",
       [](Workspace& w) {
         const auto script = w.write("input/taps.txt", "10 down 100 200\n20 up\n30 sideways 1 2\n");
         return w.headless({"--frames", "60", "--input", script.string()});
       },
       2,
       {"--input: ", "taps.txt", "3"}},
      {"PointerScriptIsAFolder",
       [](Workspace& w) {
         fs::create_directories(w.root.path() / "input");
         return w.headless({"--frames", "10", "--input", (w.root.path() / "input").string()});
       },
       2,
       {"--input: cannot read", "input\": it is a folder"}},
      {"PointerScriptNeverEnds", [](Workspace& w) { return w.headless({"--frames", "10", "--input", "/dev/zero"}); }, 2,
       {"--input: cannot read \"/dev/zero\": it is a device, not a regular file"}},
      {"PointerScriptIsHuge",
       [](Workspace& w) {
         const fs::path script = w.write("input/huge.txt", "0 down 1 1\n");
         fs::resize_file(script, host::kMaxPointerScriptBytes + 1);
         return w.headless({"--frames", "10", "--input", script.string()});
       },
       2,
       {"--input: cannot read", "huge.txt\": it is larger than 16 MiB"}},
      {"ScreenshotIntoAFolder",
       [](Workspace& w) {
         fs::create_directories(w.root.path() / "shot.png");
         return std::vector<std::string>{"--offscreen", "--frames", "3", "--data-dir", w.data.string(),
                                         "--screenshot", (w.root.path() / "shot.png").string()};
       },
       2,
       {"screenshot: cannot write \"", "shot.png\": it is a folder, not a regular file"},
       [](const Workspace& w) { EXPECT_TRUE(filesNamed(w.root.path(), "shot.png.part").empty()); }},
      {"ScreenshotInAMissingFolder",
       [](Workspace& w) {
         return std::vector<std::string>{"--offscreen", "--frames", "3", "--data-dir", w.data.string(),
                                         "--screenshot", (w.root.path() / "missing" / "shot.png").string()};
       },
       2,
       {"screenshot: cannot write \"", "missing/shot.png\": No such file or directory"}},
      {"ScreenshotOverAFifo",
       [](Workspace& w) {
         EXPECT_EQ(mkfifo((w.root.path() / "shot.png").c_str(), 0600), 0);
         return std::vector<std::string>{"--offscreen", "--frames", "3", "--data-dir", w.data.string(),
                                         "--screenshot", (w.root.path() / "shot.png").string()};
       },
       2,
       {"screenshot: cannot write \"", "shot.png\": it is a FIFO, not a regular file"},
       [](const Workspace& w) {
         EXPECT_TRUE(fs::is_fifo(w.root.path() / "shot.png")) << "the FIFO must stay as it was";
         EXPECT_TRUE(filesNamed(w.root.path(), "shot.png.part").empty());
       }},
      {"ScreenshotThroughASymlink",
       [](Workspace& w) {
         const fs::path target = w.write("pictures/real.png", "an earlier screenshot");
         fs::create_symlink(target, w.root.path() / "link.png");
         return std::vector<std::string>{"--offscreen", "--frames", "3", "--data-dir", w.data.string(),
                                         "--screenshot", (w.root.path() / "link.png").string()};
       },
       0,
       {},
       [](const Workspace& w) {
         EXPECT_TRUE(fs::is_symlink(w.root.path() / "link.png")) << "the link must stay a link";
         EXPECT_EQ(test::readText(w.root.path() / "pictures/real.png").substr(1, 3), "PNG");
       }},
      {"TemplateIsAFifo",  // would wait for a writer forever if it were opened for reading
       [](Workspace& w) {
         fs::remove(w.assets / "Stage/Stage1.json");
         EXPECT_EQ(mkfifo((w.assets / "Stage/Stage1.json").c_str(), 0600), 0);
         return w.headless({"--frames", "30"});
       },
       1,
       {"template \"Stage/Stage1\" cannot be read from @ASSETS@/Stage/Stage1.json: it is a FIFO, not a regular file"}},
      {"SoundIsAFolder",
       [](Workspace& w) {
         fs::remove(w.assets / "Sound/Place.wav");
         fs::create_directories(w.assets / "Sound/Place.wav");
         return w.headless({"--frames", "600", "--log"});
       },
       0,
       {"sound \"Sound/Place\": cannot play @ASSETS@/Sound/Place.wav (it is a folder, not a regular file)"}},
      {"KeywordImportFromAFifo",
       [](Workspace& w) {
         EXPECT_EQ(mkfifo((w.root.path() / "keywords.csv").c_str(), 0600), 0);
         return std::vector<std::string>{"--import-keywords", (w.root.path() / "keywords.csv").string(), "--data-dir",
                                         w.data.string()};
       },
       2,
       {"cannot read the keyword file \"", "keywords.csv\": it is a FIFO, not a regular file"}},
      {"AssetRootIsWrong",
       [](Workspace& w) { return w.headless({"--frames", "5"}); },
       1,
       {"assets/Scenes/Main.json: missing scene file (no file @DATA@/no-assets/Scenes/Main.json)"},
       [](const Workspace&) {},
       {"SUSHI_ASSETS=@DATA@/no-assets"}},
      {"SceneHasNoMainCamera",
       [](Workspace& w) {
         replaceFirst(w, "Scenes/Main.json", "\"tag\": \"MainCamera\"", "\"tag\": \"Untagged\"");
         return w.headless({"--frames", "5"});
       },
       1,
       {"tag \"MainCamera\": PlayManager on ", "needs an active node with this tag; there is none"}},
      {"PointerScriptPressesNowhere",
       [](Workspace& w) {
         const auto script = w.write("input/taps.txt", "1 down nan nan\n2 up\n");
         return w.headless({"--frames", "10", "--input", script.string()});
       },
       2,
       {"--input: taps.txt: line 1: pixel numbers must be finite"}},
      {"PointerScriptLineIsHugeAndHoldsEscapes",
       [](Workspace& w) {
         const auto script = w.write("input/taps.txt", "1 \x1b[2J" + std::string(1 << 20, 'x') + "\n");
         return w.headless({"--frames", "10", "--input", script.string()});
       },
       2,
       {"--input: taps.txt: line 1: unknown action \"\\x1b[2J" + std::string(76, 'x') + "...\" (1048580 bytes)"},
       [](const Workspace& w) {
         const std::string text = test::readText(w.root.path() / "output.txt");
         EXPECT_EQ(text.find('\x1b'), std::string::npos) << "an escape reached the terminal";
         EXPECT_LT(text.size(), 2000u) << "the line was echoed whole";
       }},
      {"UnknownFlag", [](Workspace& w) { return w.headless({"--fast"}); }, 2, {"unknown flag \"--fast\"", "usage:"}},
      {"FramesIsNegative", [](Workspace& w) { return w.headless({"--frames", "-5"}); }, 2,
       {"--frames: \"-5\" is not a valid number"}},
      {"FrameTimeIsNotANumber", [](Workspace& w) { return w.headless({"--dt", "nan"}); }, 2,
       {"--dt: the frame time must be above 0 seconds"}},
      {"FrameTimeIsInfinite", [](Workspace& w) { return w.headless({"--dt", "inf"}); }, 2,
       {"--dt: the frame time must be above 0 seconds"}},
      {"ScreenHasNoHeight", [](Workspace& w) { return w.headless({"--screen", "540x"}); }, 2, {"--screen: "}},
      {"OverrideOfAFieldThatDoesNotExist",
       [](Workspace& w) { return w.headless({"--frames", "5", "--set", "GameSetting.Test.noSuchField=1"}); }, 2,
       {"--set", "GameSetting.Test.noSuchField"}},
      {"OverrideWithAValueThatDoesNotFit",
       [](Workspace& w) { return w.headless({"--frames", "5", "--set", "GameSetting.Test.gameSpeed=fast"}); }, 2,
       {"GameSetting.Test.gameSpeed", "fast"}},
      {"FontIsMissing",
       [](Workspace& w) {
         return std::vector<std::string>{"--offscreen", "--frames", "3", "--data-dir", w.data.string()};
       },
       1,
       {"UI font \"@ASSETS@/no-such-font.ttc\" not found", "SUSHI_FONT"},
       [](const Workspace&) {},
       {"SUSHI_FONT=@ASSETS@/no-such-font.ttc"}},
      {"FontIsNotAFont",
       [](Workspace& w) {
         w.write("assets/broken.ttc", std::string(2048, '\x7f'));
         return std::vector<std::string>{"--offscreen", "--frames", "3", "--data-dir", w.data.string()};
       },
       1,
       {"UI font \"@ASSETS@/broken.ttc\" is not a font FreeType can read"},
       [](const Workspace&) {},
       {"SUSHI_FONT=@ASSETS@/broken.ttc"}},
  };
}

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, EndsAsDocumentedWithAMessageAndKeepsGoodData) {
  const BadInputCase& c = GetParam();
  Workspace w;
  storeGoodRecord(w.data, 555);
  const std::vector<std::string> args = c.prepare(w);
  std::vector<std::string> environment = {"SUSHI_ASSETS=" + w.assets.string()};
  for (const std::string& entry : c.environment) environment.push_back(expand(entry, w));
  const auto output = w.root.path() / "output.txt";
  const test::ProcessEnd end = test::runSushi(args, output, environment);
  const std::string text = test::readText(output);
  ASSERT_TRUE(end.exited) << end.describe() << "\n" << text;
  EXPECT_EQ(end.code, c.exitCode) << text;
  for (const std::string& message : c.messages)
    EXPECT_NE(text.find(expand(message, w)), std::string::npos) << "no \"" << expand(message, w) << "\" in:\n" << text;
  EXPECT_EQ(text.find("AddressSanitizer"), std::string::npos) << text;
  EXPECT_EQ(text.find("runtime error"), std::string::npos) << text;
  c.afterwards(w);
}

// A disk that fills up while the screenshot is written (a file size limit stands in for it): the
// run names the file and fails, and leaves neither a truncated PNG nor its temporary file, while
// an earlier screenshot of that name stays whole.
TEST(ScreenshotOnAFullDisk, FailsNamingTheFileAndLeavesNoTruncatedImage) {
  Workspace w;
  const fs::path shot = w.write("shot.png", "an earlier screenshot");
  const auto output = w.root.path() / "output.txt";
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  // Big enough for the record and the log, far too small for a 540 x 960 PNG; the child inherits
  // both the limit and the ignored SIGXFSZ, so an oversized write fails with EFBIG instead of
  // killing it.
  const rlimit small{64 * 1024, previous.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  test::SushiProcess process({"--offscreen", "--frames", "3", "--screen", "540x960", "--data-dir", w.data.string(),
                              "--screenshot", shot.string()},
                             output, {"SUSHI_ASSETS=" + w.assets.string()});
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);
  const test::ProcessEnd end = process.waitAtMost(std::chrono::seconds(60));
  const std::string text = test::readText(output);
  ASSERT_TRUE(end.exited) << end.describe() << "\n" << text;
  EXPECT_EQ(end.code, 2) << text;
  EXPECT_NE(text.find("screenshot: cannot write \"" + shot.string() + "\": File too large"), std::string::npos) << text;
  EXPECT_EQ(test::readText(shot), "an earlier screenshot");
  EXPECT_TRUE(filesNamed(w.root.path(), "shot.png.part").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
