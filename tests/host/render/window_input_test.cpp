#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "host/render/window_module.h"
#include "test_support.h"

namespace {

// In rendered runs the window module reads SDL's events in the same step as the pointer script;
// nothing it sees (or makes up, such as focus or mouse motion of a hidden window) may disturb the
// scripted pointer.
TEST(WindowInput, ScriptedPointerFramesAreTheSameInAnOffscreenRun) {
  test::TempDir dir;
  const auto script = dir.write("input.txt", "1 down 100 200\n3 move 150 250\n4 up\n6 down 10 20\n6 up\n7 key back\n");
  std::vector<std::tuple<bool, bool, bool, bool>> seen;
  std::vector<host::Vec2> at;
  try {
    app::Session session(app::parseCommandLine(
        {"--offscreen", "--dt", "0.0333333", "--scene", "RenderTest", "--input", script.string()}));
    for (int frame = 0; frame < 9; ++frame) {
      session.engine().runFrame();
      const host::Input& in = session.engine().input();
      seen.emplace_back(in.pointerDown(), in.pointerHeld(), in.pointerUp(), in.backKeyDown());
      at.push_back(in.pointerPosition());
    }
  } catch (const host::WindowError& e) {
    FAIL() << "offscreen rendering is not available on this machine: " << e.what();
  }
  // (pressed this frame, held, released this frame, back key)
  const std::vector<std::tuple<bool, bool, bool, bool>> expected = {
      {false, false, false, false}, {true, true, false, false},  {false, true, false, false},
      {false, true, false, false},  {false, false, true, false}, {false, false, false, false},
      // A tap inside one frame: pressed and released, never held.
      {true, false, true, false},   {false, false, false, true}, {false, false, false, false}};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << "frame " << i;
  EXPECT_EQ(at[2], host::Vec2(100, 200));
  EXPECT_EQ(at[3], host::Vec2(150, 250));
  EXPECT_EQ(at[6], host::Vec2(10, 20));
}

TEST(WindowFlags, OffscreenAndScreenshotFlags) {
  const app::RunOptions offscreen = app::parseCommandLine({"--offscreen", "--screenshot", "out.png"});
  EXPECT_EQ(offscreen.engine.mode, host::RunMode::Offscreen);
  EXPECT_EQ(offscreen.screenshot, "out.png");
  // Rendered runs keep the portrait window size and the measured frame time.
  EXPECT_EQ(offscreen.engine.screenWidth, 540);
  EXPECT_EQ(offscreen.engine.screenHeight, 960);
  EXPECT_FALSE(offscreen.engine.fixedDelta.has_value());
  EXPECT_FALSE(offscreen.systemLanguageGiven);
  EXPECT_TRUE(app::parseCommandLine({"--system-language", "Korean"}).systemLanguageGiven);

  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"--headless", "--offscreen"}, "--headless and --offscreen cannot be combined"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot: a headless run renders nothing; use --offscreen"},
      {{"--screenshot"}, "--screenshot: missing value"},
  };
  for (const auto& [flags, message] : refused) {
    try {
      app::parseCommandLine(flags);
      ADD_FAILURE() << "accepted " << flags.front();
    } catch (const app::CommandLineError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
