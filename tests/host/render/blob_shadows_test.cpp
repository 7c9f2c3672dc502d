#include <gtest/gtest.h>

#include <filesystem>

#include "offscreen_run.h"

namespace {

// Looking straight down on a white floor that receives shadows, with the light straight down
// too: on the left a red box that casts, on the right the same box without the flag. A caster
// off the floor and one far above it cast nothing.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1]}]},
  {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light"}]},
  {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "MeshFilter", "mesh": "Box", "size": [10, 0.2, 10]},
    {"type": "MeshRenderer", "color": [1, 1, 1, 1], "rim": 0, "receiveShadow": true}]},
  {"name": "Caster", "position": [-1.5, 0.5, 0], "components": [{"type": "MeshFilter", "mesh": "Box"},
    {"type": "MeshRenderer", "color": [1, 0, 0, 1], "castShadow": true}]},
  {"name": "Plain", "position": [1.5, 0.5, 0], "components": [{"type": "MeshFilter", "mesh": "Box"},
    {"type": "MeshRenderer", "color": [1, 0, 0, 1]}]},
  {"name": "Off the floor", "position": [0, 0.5, 30], "components": [{"type": "MeshFilter", "mesh": "Box"},
    {"type": "MeshRenderer", "castShadow": true}]},
  {"name": "High up", "position": [0, 6, 3], "components": [{"type": "MeshFilter", "mesh": "Box"},
    {"type": "MeshRenderer", "color": [1, 0, 0, 1], "castShadow": true}]}
]})";

// Floor pixels in a column range that the shade darkens: not the red box, not the floor's own white.
int shadedFloorPixels(const test::Screenshot& shot, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto c = shot.at(x, y);
      const bool red = c[0] > 150 && c[1] < 80;
      n += !red && c[1] < 220 && c[1] > 60;
    }
  return n;
}

TEST(BlobShadows, OnlyMarkedCastersShadeTheReceiverBelowThem) {
  test::TempDir assets;
  assets.write("Scenes/Shadows.json", kScene);
  std::filesystem::copy(std::filesystem::path(SUSHI_ASSET_DIR) / "Shader", assets.path() / "Shader");
  const test::Screenshot shot = test::renderOffscreen(1, {"--scene", "Shadows", "--screen", "270x480"}, assets.path());
  ASSERT_EQ(shot.width, 270);
  const int shadedLeft = shadedFloorPixels(shot, 0, 135), shadedRight = shadedFloorPixels(shot, 135, 270);
  // A ring around the caster's square; the plain box and the box high up leave the floor white.
  EXPECT_GT(shadedLeft, 300);
  EXPECT_EQ(shadedRight, 0);
  // The shade is a cool tint of the floor, well above black.
  bool sawShade = false;
  for (int x = 0; x < 135 && !sawShade; ++x)
    for (int y = 0; y < shot.height && !sawShade; ++y) {
      const auto c = shot.at(x, y);
      if (c[0] > 150 && c[1] < 80) continue;
      if (c[1] < 200 && c[1] > 60) {
        sawShade = true;
        EXPECT_GE(c[2], c[0]) << "bluish, not grey or brown";
        EXPECT_GT(c[0] + c[1] + c[2], 300) << "soft, not black";
      }
    }
  EXPECT_TRUE(sawShade);
}

}  // namespace
