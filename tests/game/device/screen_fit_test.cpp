// The screens on the real scene fit the screen they get: the HUD and the controls keep inside the
// safe area the host reports (at start and when it changes), and a landscape window keeps every
// control off the conveyor.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/device/extended_system.h"
#include "game/scenario/game_run.h"
#include "host/render/camera.h"
#include "host/ui/ui_rect.h"

namespace {

const std::vector<std::string> kStorePage = {"--set", "SceneKeeper.anotherGameUrl=https://games.test/"};
// The HUD at the top and the controls at the bottom of the start and play screens.
const std::vector<const char*> kEdgeNodes = {"Basis/Process", "Basis/MoneyBox", "Start/Vibration", "Start/Sound",
                                             "Start/AnotherGame", "Play/Tention"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

host::Rect screenRect(test::GameRun& run, const char* path) {
  return run.at(path).getComponent<host::UiRect>()->screenRect();
}

// The screens as the player sees them: the play and continue panels shown beside the start panel.
std::vector<host::Rect> shownRects(test::GameRun& run, const std::vector<const char*>& paths) {
  run.at("Play").setActive(true);
  run.at("Retry").setActive(true);
  run.frames(1);
  std::vector<host::Rect> rects;
  for (const char* path : paths) rects.push_back(screenRect(run, path));
  return rects;
}

TEST(ScreenFit, TheHudAndTheControlsKeepInsideTheSafeArea) {
  const host::SafeAreaInsets insets{.top = 132, .right = 24, .bottom = 102, .left = 36};
  for (const char* screen : {"1080x2340", "1170x2532", "720x1280"}) {
    SCOPED_TRACE(screen);
    std::vector<host::Rect> designed;
    {
      test::GameRun plain("", with({"--screen", screen}, kStorePage));
      designed = shownRects(plain, kEdgeNodes);
    }
    test::GameRun run("", with({"--screen", screen, "--safe-area", "132,24,102,36"}, kStorePage));
    const std::vector<host::Rect> inside = shownRects(run, kEdgeNodes);
    const float w = static_cast<float>(run.engine().app().screenWidth());
    const float h = static_cast<float>(run.engine().app().screenHeight());
    for (std::size_t i = 0; i < inside.size(); ++i) {
      SCOPED_TRACE(kEdgeNodes[i]);
      EXPECT_GE(inside[i].min.x, insets.left - 0.5f);
      EXPECT_LE(inside[i].max.x, w - insets.right + 0.5f);
      EXPECT_GE(inside[i].min.y, insets.bottom - 0.5f);
      EXPECT_LE(inside[i].max.y, h - insets.top + 0.5f);
      EXPECT_NEAR(inside[i].height(), designed[i].height(), 0.5f);  // moved in, not squeezed
    }
    EXPECT_NEAR(inside[0].max.y, designed[0].max.y - insets.top, 0.5f);   // the HUD under the notch
    EXPECT_NEAR(inside[5].min.y, designed[5].min.y + insets.bottom, 0.5f);  // the gauge over the home bar

    // The host reports new insets while the game runs (a page turned, a phone rotated): the next
    // frame fits them.
    run.engine().app().setSafeAreaInsets({});
    run.frames(1);
    for (std::size_t i = 0; i < kEdgeNodes.size(); ++i) {
      EXPECT_NEAR(screenRect(run, kEdgeNodes[i]).min.x, designed[i].min.x, 0.5f) << kEdgeNodes[i];
      EXPECT_NEAR(screenRect(run, kEdgeNodes[i]).min.y, designed[i].min.y, 0.5f) << kEdgeNodes[i];
    }
  }
}

// The screen-pixel columns the conveyor covers: the stage's renderers' box seen through the camera.
std::pair<float, float> conveyorColumns(test::GameRun& run) {
  const host::Bounds box = game::ExtendedSystem::RendererBounds(*run.engine().scene().findByTag("Stage"));
  const host::Camera* camera = host::Camera::main();
  float left = 1e9f, right = -1e9f;
  for (int corner = 0; corner < 8; ++corner) {
    const host::Vec3 p{corner & 1 ? box.max().x : box.min().x, corner & 2 ? box.max().y : box.min().y,
                       corner & 4 ? box.max().z : box.min().z};
    if (const auto at = camera->worldToScreenPoint(p)) left = std::min(left, at->x), right = std::max(right, at->x);
  }
  return {left, right};
}

TEST(ScreenFit, ALandscapeWindowKeepsEveryControlOffTheConveyor) {
  const std::vector<const char*> controls = {"Basis/Process", "Start/Vibration", "Start/Sound", "Start/AnotherGame",
                                             "Play/Tention",  "Retry/Submit",    "Retry/Cancel"};
  for (const char* screen : {"1920x1080", "1440x1080", "2340x1080"}) {
    SCOPED_TRACE(screen);
    test::GameRun run("", with({"--screen", screen}, kStorePage));
    const std::vector<host::Rect> rects = shownRects(run, controls);
    const auto [left, right] = conveyorColumns(run);
    ASSERT_LT(left, right);
    const float w = static_cast<float>(run.engine().app().screenWidth());
    for (std::size_t i = 0; i < controls.size(); ++i) {
      SCOPED_TRACE(controls[i]);
      EXPECT_TRUE(rects[i].max.x < left || rects[i].min.x > right)
          << rects[i].min.x << ".." << rects[i].max.x << " against the conveyor's " << left << ".." << right;
      EXPECT_GE(rects[i].min.x, 0);
      EXPECT_LE(rects[i].max.x, w);
    }
  }
  // Turned back to portrait, the controls take their designed places again.
  std::vector<host::Rect> portrait;
  {
    test::GameRun tall("", with({"--screen", "1080x1920"}, kStorePage));
    portrait = shownRects(tall, controls);
  }
  test::GameRun turned("", with({"--screen", "1920x1080"}, kStorePage));
  shownRects(turned, controls);
  turned.engine().app().setScreenSize(1080, 1920);
  const std::vector<host::Rect> back = shownRects(turned, controls);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    EXPECT_NEAR(back[i].min.x, portrait[i].min.x, 0.5f) << controls[i];
    EXPECT_NEAR(back[i].max.y, portrait[i].max.y, 0.5f) << controls[i];
  }
}

}  // namespace
