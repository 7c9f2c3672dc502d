#include <gtest/gtest.h>

#include <filesystem>

#include "offscreen_run.h"

namespace {

// A particle effect under a UI canvas draws in screen pixels over the UI; one in the scene draws
// in 3D, under the UI. The scene: a UI background over the whole screen (a pale grey), a red
// square particle at the canvas centre, and a 3D particle that the background hides.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [0, 0, 1, 1]}]},
  {"name": "World Spark", "position": [0, -2.5, 10], "components": [{"type": "ParticleSystem",
    "looping": false, "rateOverTime": 0, "burstTimes": [0], "burstCounts": [1], "startLifetime": [10, 10],
    "startSpeed": [0, 0], "startSize": [1, 1], "look": "Square", "startColorA": [0, 1, 0, 1], "startColorB": [0, 1, 0, 1]}]},
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
    {"name": "Background", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0.8, 0.8, 0.8, 1], "raycastTarget": false}]},
    {"name": "Spark", "components": [{"type": "UiRect"}, {"type": "ParticleSystem",
      "looping": false, "rateOverTime": 0, "burstTimes": [0], "burstCounts": [1], "startLifetime": [10, 10],
      "startSpeed": [0, 0], "startSize": [100, 100], "look": "Square",
      "startColorA": [1, 0, 0, 1], "startColorB": [1, 0, 0, 1]}]}]}
]})";

TEST(CanvasParticles, DrawInScreenPixelsOverTheUi) {
  test::TempDir assets;
  assets.write("Scenes/CanvasParticles.json", kScene);
  std::filesystem::copy(std::filesystem::path(SUSHI_ASSET_DIR) / "Shader", assets.path() / "Shader");
  const test::Screenshot shot =
      test::renderOffscreen(3, {"--scene", "CanvasParticles", "--screen", "540x960"}, assets.path());
  ASSERT_EQ(shot.width, 540);
  const auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(got[c] - want[c]) > 6) return false;
    return true;
  };
  // The square is 100 pixels wide around the screen centre, where the canvas puts its child.
  EXPECT_TRUE(near(shot.at(270, 480), {255, 0, 0}));
  EXPECT_TRUE(near(shot.at(270 + 40, 480 - 40), {255, 0, 0}));
  EXPECT_TRUE(near(shot.at(270 + 60, 480), {204, 204, 204}));
  EXPECT_TRUE(near(shot.at(270, 480 + 60), {204, 204, 204}));
  // The scene's own particle, ahead of the camera and a little low, stays under the UI background.
  EXPECT_TRUE(near(shot.at(270, 272), {204, 204, 204}));
}

// A canvas system marked behindUi draws under the UI but still over the 3D scene's clear colour:
// a green square across the edge of a UI panel that covers the left half of the screen.
TEST(CanvasParticles, BehindUiDrawUnderThePanelsAndOverTheScene) {
  constexpr const char* kBehind = R"({"nodes": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [0, 0, 1, 1]}]},
    {"name": "UI", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
      {"name": "Panel", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0.8, 0.8, 0.8, 1], "raycastTarget": false}]},
      {"name": "Confetti", "components": [{"type": "UiRect"}, {"type": "ParticleSystem", "behindUi": true,
        "looping": false, "rateOverTime": 0, "burstTimes": [0], "burstCounts": [1], "startLifetime": [10, 10],
        "startSpeed": [0, 0], "startSize": [100, 100], "look": "Square",
        "startColorA": [0, 1, 0, 1], "startColorB": [0, 1, 0, 1]}]}]}
  ]})";
  test::TempDir assets;
  assets.write("Scenes/Behind.json", kBehind);
  std::filesystem::copy(std::filesystem::path(SUSHI_ASSET_DIR) / "Shader", assets.path() / "Shader");
  const test::Screenshot shot = test::renderOffscreen(3, {"--scene", "Behind", "--screen", "540x960"}, assets.path());
  ASSERT_EQ(shot.width, 540);
  const auto px = [&](int x, int y) { return shot.at(x, y); };
  EXPECT_LE(std::abs(px(270 - 30, 480)[0] - 204), 6) << "the panel covers the left half of the square";
  EXPECT_LE(std::abs(px(270 - 30, 480)[1] - 204), 6);
  EXPECT_LE(px(270 + 30, 480)[0], 6) << "the right half shows green over the clear colour";
  EXPECT_GE(px(270 + 30, 480)[1], 249);
  EXPECT_LE(px(270 + 30, 480)[2], 6);
}

}  // namespace

namespace {

// Particles under a canvas move in three dimensions like any others (a sphere emitter throws them
// along z too); they must stay on the screen plane's picture, not be clipped by depth.
TEST(CanvasParticles, ParticlesThrownAlongZStayVisible) {
  constexpr const char* kBurst = R"({"nodes": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1]}]},
    {"name": "UI", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
      {"name": "Burst", "components": [{"type": "UiRect"}, {"type": "ParticleSystem",
        "looping": false, "rateOverTime": 0, "burstTimes": [0], "burstCounts": [200], "startLifetime": [10, 10],
        "startSpeed": [300, 300], "startSize": [10, 10], "look": "Square", "shape": "Sphere",
        "startColorA": [1, 0, 0, 1], "startColorB": [1, 0, 0, 1]}]}]}
  ]})";
  test::TempDir assets;
  assets.write("Scenes/Burst.json", kBurst);
  std::filesystem::copy(std::filesystem::path(SUSHI_ASSET_DIR) / "Shader", assets.path() / "Shader");
  const test::Screenshot shot = test::renderOffscreen(10, {"--scene", "Burst", "--screen", "540x960"}, assets.path());
  ASSERT_EQ(shot.width, 540);
  int red = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const auto p = shot.at(x, y);
      red += p[0] > 200 && p[1] < 40 && p[2] < 40;
    }
  // 200 squares of 10 x 10 pixels, many overlapping: well over a few hundred red pixels.
  EXPECT_GT(red, 2000);
}

}  // namespace
