// Windowed runs swap their first frames directly and, once frames need it (here: unpaced), draw
// into framebuffers of their own shown from a presenting thread: what the X server shows must be
// exactly the frame the game drew last (its screenshot is read back from the drawn frame), before
// and after that switch and after the window changed size. Presented frames are stored top row
// first, which every pass must honour, the debug GUI's backend included.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/command_line.h"
#include "app/session.h"
#include "host/render/window_module.h"
#include "host/render/offscreen_run.h"
#include "host/render/xvfb_display.h"
#include "temp_dir.h"

namespace {

// Pixels of `shot` that differ (in colour) from the same pixels of the screen's top-left corner.
int differingPixels(const test::Screenshot& screen, const test::Screenshot& shot) {
  int differing = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const std::size_t s = (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + x) * 4;
      const std::size_t w = (static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) + x) * 4;
      for (int c = 0; c < 3; ++c)
        if (shot.rgba[s + c] != screen.rgba[w + c]) {
          ++differing;
          break;
        }
    }
  return differing;
}

class WindowedPresent : public ::testing::Test {
 protected:
  // One server for the process: SDL's video stays connected to the first display it opened until
  // the process ends, so every windowed test of one process must draw on that display. The window
  // fills the server's screen, so it sits at its top-left corner.
  static test::XvfbDisplay& sharedDisplay() {
    static test::XvfbDisplay server{540, 960};
    return server;
  }
  test::XvfbDisplay& display = sharedDisplay();
  test::TempDir dir;

  void SetUp() override {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
    setenv("DISPLAY", display.name().c_str(), 1);
  }

  app::RunOptions options(int frames, const std::string& shot, std::vector<std::string> extra) const {
    std::vector<std::string> flags = {"--frames", std::to_string(frames), "--dt", "0.0333333", "--autoplay",
                                      "--screenshot", (dir.path() / shot).string(), "--data-dir",
                                      (dir.path() / "data").string()};
    flags.insert(flags.end(), extra.begin(), extra.end());
    return app::parseCommandLine(flags);
  }

  // A session of the given length, or nothing when this process already rendered offscreen.
  std::unique_ptr<app::Session> start(int frames, std::vector<std::string> extra = {}) {
    try {
      return std::make_unique<app::Session>(options(frames, "shot.png", std::move(extra)));
    } catch (const host::WindowError& e) {
      EXPECT_NE(std::string(e.what()).find("already renders offscreen"), std::string::npos) << e.what();
      return nullptr;
    }
  }

  // After the session's last frame: the screen's top-left corner against the frame's screenshot.
  // The screen is read while the window is open; the screenshot once the session is gone (one
  // engine at a time).
  void expectTheScreenShowsTheScreenshot(std::unique_ptr<app::Session> session, int width, int height) {
    auto* window = session->engine().findModule<host::WindowModule>();
    ASSERT_NE(window, nullptr);
    window->waitUntilShown();
    const test::Screenshot screen = display.screen();
    session.reset();
    ASSERT_EQ(screen.width, 540) << "unreadable X screen";
    const test::Screenshot shot = test::readScreenshot(dir.path() / "shot.png");
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    EXPECT_EQ(differingPixels(screen, shot), 0);
  }
};

// One process renders either way; ctest runs each test in a process of its own.
#define START_OR_SKIP(session, frames, ...)                                                   \
  auto session = start(frames, ##__VA_ARGS__);                                                \
  if (!session) GTEST_SKIP() << "needs a process of its own (this one already rendered offscreen)"

// Paced at the game's frame rate, the start screen makes its time and is swapped directly (on a
// loaded machine it may switch too); unpaced, the presenting thread takes over from frame 2.
const std::vector<std::string> kUnpaced = {"--set", "GameSetting.Build.frameRate=0"};

// Frame 2 of an unpaced run is the first one the presenting thread shows: the one right after the
// switch must reach the screen, not leave frame 1 (or nothing) there.
TEST_F(WindowedPresent, TheWindowShowsTheLastFrameDrawn) {
  struct Case {
    int frames;
    bool unpaced;
  };
  for (const Case c : {Case{90, false}, Case{90, true}, Case{2, true}}) {
    const bool unpaced = c.unpaced;
    SCOPED_TRACE(std::to_string(c.frames) + (unpaced ? " frames unpaced" : " frames paced"));
    std::filesystem::remove_all(dir.path() / "data");
    const std::vector<std::string> pacing = unpaced ? kUnpaced : std::vector<std::string>{};
    START_OR_SKIP(session, c.frames, pacing);
    session->run();
    if (unpaced) {
      EXPECT_TRUE(session->engine().findModule<host::WindowModule>()->framesTopDown());
    }
    expectTheScreenShowsTheScreenshot(std::move(session), 540, 960);
  }
}

// Resized before and after the presenting thread took over (frame 2 unpaced).
TEST_F(WindowedPresent, AResizedWindowShowsFramesOfItsNewSize) {
  for (const int resizeAt : {1, 45}) {
    SCOPED_TRACE("resized after frame " + std::to_string(resizeAt));
    std::filesystem::remove_all(dir.path() / "data");
    START_OR_SKIP(session, 90, kUnpaced);
    session->engine().run(resizeAt);
    SDL_SetWindowSize(session->engine().findModule<host::WindowModule>()->sdlWindow(), 360, 640);
    session->run();  // on to frame 90, the last ones drawn at the new size
    EXPECT_EQ(session->engine().app().screenWidth(), 360);
    expectTheScreenShowsTheScreenshot(std::move(session), 360, 640);
  }
}

// The settings overlay is a translucent black box at the top left: on the screen it darkens the
// top of the start screen, not the bottom, where a frame stored the wrong way round would show it
// (the debug GUI's backend finds the row order after the presenting thread took over).
TEST_F(WindowedPresent, TheDebugOverlayShowsAtTheTop) {
  const auto startScreen = [this](std::vector<std::string> extra) {
    std::filesystem::remove_all(dir.path() / "data");  // both runs on a fresh record
    extra.insert(extra.end(), kUnpaced.begin(), kUnpaced.end());  // the last frames presented
    auto session = start(3, std::move(extra));
    if (!session) return test::Screenshot{};
    session->run();
    session->engine().findModule<host::WindowModule>()->waitUntilShown();
    return display.screen();
  };
  const test::Screenshot plain = startScreen({});
  if (plain.rgba.empty()) GTEST_SKIP() << "needs a process of its own (this one already rendered offscreen)";
  const test::Screenshot shown = startScreen({"--set", "GameSetting.Test.logWindow=true"});
  ASSERT_EQ(plain.width, 540) << "unreadable X screen";
  ASSERT_EQ(plain.rgba.size(), shown.rgba.size());
  // Pixels of the band (60..240 across, `low`..`high` up from the bottom) the overlay darkens.
  const auto darkened = [&](int low, int high) {
    int darker = 0;
    for (int y = low; y < high; ++y)
      for (int x = 60; x < 240; ++x) {
        const auto a = plain.at(x, y), b = shown.at(x, y);
        if (b[0] + b[1] + b[2] + 30 < a[0] + a[1] + a[2]) ++darker;
      }
    return darker;
  };
  constexpr int kBand = 180 * 90;
  EXPECT_GT(darkened(960 - 150, 960 - 60), kBand / 2);
  EXPECT_LT(darkened(60, 150), kBand / 10);
}

}  // namespace
