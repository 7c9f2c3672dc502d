#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "host/log.h"
#include "host/render/gl.h"
#include "host/render/render_module.h"
#include "temp_dir.h"

namespace {

constexpr int kWidth = 270, kHeight = 480;

struct StartScreen {
  std::vector<std::uint8_t> pixels;
  int loaded = 0;  // programs made from kept binaries
  int saved = 0;   // binaries written
  std::vector<std::string> errors;
};

// The first frame of the game's start screen offscreen, its programs kept in `cacheDir` (empty:
// nowhere).
StartScreen renderStartScreen(const std::filesystem::path& cacheDir) {
  host::LogCapture log;
  app::RunOptions options = app::parseCommandLine({"--offscreen", "--mute", "--screen", "270x480"});
  options.programCacheDir = cacheDir;
  app::Session session(std::move(options));
  const auto* renderer = session.engine().findModule<host::RenderModule>();
  if (!renderer) {
    ADD_FAILURE() << "an offscreen session has no render module";
    return {};
  }
  session.engine().runFrame();
  StartScreen run{std::vector<std::uint8_t>(kWidth * kHeight * 4), renderer->programBinaries().loaded(),
          renderer->programBinaries().saved(), log.lines()};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, run.pixels.data());
  return run;
}

std::vector<std::filesystem::path> keptFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void overwrite(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(ProgramBinaryStore, ALaterRunMakesItsProgramsFromTheKeptBinariesAndDrawsTheSamePicture) {
  const StartScreen compiled = renderStartScreen({});
  ASSERT_FALSE(compiled.pixels.empty());
  EXPECT_EQ(compiled.loaded, 0);
  EXPECT_EQ(compiled.saved, 0);

  test::TempDir cache;
  const StartScreen first = renderStartScreen(cache.path() / "programs");
  EXPECT_GE(first.saved, 3) << "the start screen draws lit meshes, shadows and the UI";
  EXPECT_EQ(first.loaded, 0);
  EXPECT_EQ(keptFiles(cache.path() / "programs").size(), static_cast<std::size_t>(first.saved));

  const StartScreen later = renderStartScreen(cache.path() / "programs");
  EXPECT_EQ(later.loaded, first.saved);
  EXPECT_EQ(later.saved, 0);
  EXPECT_TRUE(later.errors.empty()) << later.errors.front();
  EXPECT_TRUE(first.pixels == compiled.pixels);
  EXPECT_TRUE(later.pixels == compiled.pixels) << "a program made from its binary draws as the compiled one";
}

TEST(ProgramBinaryStore, AnUnusableFileIsCompiledAgainAndReplaced) {
  const StartScreen compiled = renderStartScreen({});
  ASSERT_FALSE(compiled.pixels.empty());
  struct Case {
    const char* what;
    // Spoils `file`; `other` is another program's kept file.
    void (*spoil)(const std::filesystem::path& file, const std::filesystem::path& other);
    bool damaged;  // an error line names the file
  };
  const Case cases[] = {
      {"cut short", [](const auto& file, const auto&) { overwrite(file, bytesOf(file).substr(0, 30)); }, true},
      {"not a program file", [](const auto& file, const auto&) { overwrite(file, "sushi\n"); }, true},
      {"another program's file under its name",
       [](const auto& file, const auto& other) { overwrite(file, bytesOf(other)); }, false},
      {"a binary the driver refuses (its last bytes changed)",
       [](const auto& file, const auto&) {
         std::string bytes = bytesOf(file);
         for (std::size_t i = bytes.size() - 64; i < bytes.size(); ++i) bytes[i] = static_cast<char>(~bytes[i]);
         overwrite(file, bytes);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir cache;
    const std::filesystem::path folder = cache.path() / "programs";
    const int kept = renderStartScreen(folder).saved;
    const std::vector<std::filesystem::path> files = keptFiles(folder);
    ASSERT_GE(files.size(), 2u);
    c.spoil(files[0], files[1]);

    const StartScreen spoilt = renderStartScreen(folder);
    EXPECT_EQ(spoilt.loaded, kept - 1);
    EXPECT_EQ(spoilt.saved, 1);
    EXPECT_TRUE(spoilt.pixels == compiled.pixels);
    const bool named = std::any_of(spoilt.errors.begin(), spoilt.errors.end(), [&](const std::string& line) {
      return line.find(files[0].filename().string()) != std::string::npos && line.find("damaged") != std::string::npos;
    });
    EXPECT_EQ(named, c.damaged);
    EXPECT_EQ(spoilt.errors.size(), c.damaged ? 1u : 0u);

    const StartScreen after = renderStartScreen(folder);
    EXPECT_EQ(after.loaded, kept) << "the spoilt file was written again";
    EXPECT_TRUE(after.errors.empty());
  }
}

TEST(ProgramBinaryStore, AFolderThatCannotBeWrittenCostsOneLineAndNothingElse) {
  const StartScreen compiled = renderStartScreen({});
  test::TempDir cache;
  const std::filesystem::path blocker = cache.write("not-a-folder", "a file where the folder would go");
  const StartScreen run = renderStartScreen(blocker / "programs");
  EXPECT_EQ(run.saved, 0);
  EXPECT_TRUE(run.pixels == compiled.pixels);
  ASSERT_EQ(run.errors.size(), 1u) << "one line for the store, not one per program";
  EXPECT_NE(run.errors[0].find("cannot write to " + (blocker / "programs").string()), std::string::npos) << run.errors[0];
}

}  // namespace
