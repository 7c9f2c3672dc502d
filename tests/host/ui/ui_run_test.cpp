// Whole runs of `sushi` with the UI test scene: an offscreen screenshot checked at known pixels,
// a press by UI path that selects and tints a button, and the start-up error for a missing font.
// Offscreen rendering must work on every machine the suite runs on: a failure here is loud.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/resources.h"
#include "test_support.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string errors;
};

RunResult runSushi(const test::TempDir& dir, const std::string& args, const std::string& environment = {}) {
  const auto errorFile = dir.path() / "stderr.txt";
  const std::string command = environment + " " + SUSHI_BINARY + " " + args + " --data-dir " + dir.path().string() +
                              " >/dev/null 2>" + errorFile.string();
  const int status = std::system(command.c_str());
  std::ifstream in(errorFile);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

struct Rgb {
  int r, g, b;
};

// The screenshot of a 540 x 960 run (the canvas at half its 1080 x 1920 reference).
class UiScreenshot {
 public:
  UiScreenshot(const test::TempDir& dir, const std::string& extraArgs = {}) {
    const RunResult run = runSushi(dir, "--offscreen --scene UiTest --frames 3 --screen 540x960 --screenshot " +
                                      (dir.path() / "ui.png").string() + " " + extraArgs);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    host::Scene scene;
    host::Resources files(scene, dir.path());
    sprite_ = files.loadSprite("ui");
  }
  bool valid() const { return sprite_ && sprite_->width == 540 && sprite_->height == 960; }
  // x from the left, y from the top, as the image stores rows.
  Rgb at(int x, int y) const {
    const std::uint8_t* p = &sprite_->pixels[(static_cast<std::size_t>(y) * sprite_->width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels in [x0, x1) x [y0, y1) that satisfy `test`.
  template <class F>
  int count(int x0, int y0, int x1, int y1, F&& test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }

 private:
  std::shared_ptr<const host::Sprite> sprite_;
};

bool near(Rgb a, Rgb b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string text(Rgb c) { return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")"; }

constexpr Rgb kCream{245, 237, 219}, kHeader{191, 41, 41}, kWhite{255, 255, 255}, kOutline{51, 51, 51},
    kGageFill{217, 224, 33}, kGageBack{64, 64, 64}, kTimer{247, 148, 31}, kSliderFill{31, 135, 230},
    kSliderBack{204, 204, 204}, kStart{51, 153, 77}, kVibration{41, 102, 191};

TEST(UiTestScene, OffscreenScreenshotShowsPanelsGaugesButtonsAndSevenLanguages) {
  test::TempDir dir;
  const UiScreenshot shot(dir);
  ASSERT_TRUE(shot.valid()) << "no 540 x 960 screenshot was written";

  struct Probe {
    const char* what;
    int x, y;
    Rgb expected;
  };
  const Probe probes[] = {
      {"background, bottom left", 5, 955, kCream},
      {"header strip", 20, 20, kHeader},
      {"language panel", 500, 300, kWhite},
      {"panel outline, left edge", 27, 300, kOutline},
      {"progress gauge, filled part", 100, 630, kGageFill},
      {"progress gauge, empty part", 350, 640, kGageBack},
      {"radial timer, first quarter", 485, 610, kTimer},
      {"radial timer, last quarter is empty", 425, 610, kCream},
      {"slider fill", 100, 725, kSliderFill},
      {"slider track", 400, 725, kSliderBack},
      {"start button", 70, 800, kStart},
      {"vibration button", 300, 800, kVibration},
  };
  for (const Probe& p : probes) EXPECT_TRUE(near(shot.at(p.x, p.y), p.expected)) << p.what << ": " << text(shot.at(p.x, p.y));

  // Every language row carries dark text ink on the white panel.
  const char* rows[] = {"Japanese", "Korean", "Simplified Chinese", "Traditional Chinese", "English", "Spanish", "Portuguese"};
  for (int i = 0; i < 7; ++i) {
    const int top = 130 + (20 + 120 * i) / 2;
    const int ink = shot.count(40, top, 300, top + 55, [](Rgb c) { return c.r < 120 && c.g < 120 && c.b < 120; });
    EXPECT_GT(ink, 300) << rows[i] << " row shows no text";
  }
  // The Portuguese row's rich-text spans in their own colours.
  const int portugueseTop = 130 + (20 + 120 * 6) / 2;
  EXPECT_GT(shot.count(40, portugueseTop, 480, portugueseTop + 55, [](Rgb c) { return near(c, {229, 57, 53}, 40); }), 60);
  EXPECT_GT(shot.count(40, portugueseTop, 480, portugueseTop + 55, [](Rgb c) { return near(c, {30, 136, 229}, 40); }), 60);
  // White button labels and title.
  EXPECT_GT(shot.count(60, 790, 250, 850, [](Rgb c) { return near(c, kWhite, 30); }), 200) << "start label";
  EXPECT_GT(shot.count(150, 20, 390, 85, [](Rgb c) { return near(c, kWhite, 30); }), 300) << "title";
}

TEST(UiTestScene, PressByPathSelectsAndTintsTheButton) {
  test::TempDir dir;
  const UiScreenshot idle(dir);
  ASSERT_TRUE(idle.valid());
  auto selectionInk = [](const UiScreenshot& s) {
    return s.count(0, 890, 540, 935, [](Rgb c) { return c.r < 120 && c.g < 120 && c.b < 120; });
  };
  const int noneInk = selectionInk(idle);

  test::TempDir pressedDir;
  pressedDir.write("press.txt", "0 down @Vibration\n");
  const UiScreenshot pressed(pressedDir, "--input " + (pressedDir.path() / "press.txt").string());
  ASSERT_TRUE(pressed.valid());
  // Still held when the screenshot is taken: the pressed tint (0.784) darkens the button.
  const Rgb tinted{32, 80, 150};
  EXPECT_TRUE(near(pressed.at(300, 800), tinted)) << text(pressed.at(300, 800));
  EXPECT_TRUE(near(pressed.at(70, 800), kStart)) << "the other button keeps its colour";
  // "Selected: Vibration" is longer than "Selected: none".
  EXPECT_GT(selectionInk(pressed), noneInk + 150);
}

TEST(UiTestScene, MissingFontIsAClearErrorAtStart) {
  test::TempDir dir;
  const RunResult run = runSushi(dir, "--headless --frames 1 --scene UiTest", "SUSHI_FONT=" + (dir.path() / "none.ttc").string());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("none.ttc\" not found"), std::string::npos) << run.errors;
}

}  // namespace
