// The backdrop (canvases behind the scene) is drawn once into a picture and shown from there while
// it stays the same: whatever changes what it shows (its images, its colours, the clear colour a
// translucent backdrop lies over) must show in the next frames, and a mesh in front of it must
// still hide it.

#include <gtest/gtest.h>

#include <filesystem>

#include "host/render/camera.h"
#include "host/ui/image.h"
#include "offscreen_run.h"

namespace {

// A half-translucent white backdrop over a blue clear colour, and a red box in the middle of the view.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [0, 0, 1, 1]}]},
  {"name": "Box", "position": [0, 0, 6], "components": [
    {"type": "MeshFilter", "mesh": "Box", "size": [1, 1, 1]},
    {"type": "MeshRenderer", "color": [1, 0, 0, 1]}]},
  {"name": "Back", "components": [{"type": "Canvas", "behindScene": true}, {"type": "UiRect"}], "children": [
    {"name": "Backdrop", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [1, 1, 1, 0.5], "raycastTarget": false}]}]}
]})";

bool near(std::array<int, 3> got, std::array<int, 3> want) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - want[c]) > 3) return false;
  return true;
}

class BackdropPictureTest : public ::testing::Test {
 protected:
  test::TempDir assets;

  void SetUp() override {
    assets.write("Scenes/Backdrop.json", kScene);
    std::filesystem::copy(std::filesystem::path(SUSHI_ASSET_DIR) / "Shader", assets.path() / "Shader");
  }

  // Runs 3 frames, then `change` on the engine, then 3 more; the last frame's screenshot.
  test::Screenshot shotAfter(void (*change)(host::Engine&)) {
    return test::renderOffscreen(6, {"--scene", "Backdrop", "--screen", "200x300"}, assets.path(), 3, change);
  }
};

host::Image& backdrop(host::Engine& engine) {
  return *engine.scene().findByName("Backdrop")->getComponent<host::Image>();
}

TEST_F(BackdropPictureTest, ShowsWhatChangedInTheNextFrames) {
  struct Case {
    const char* what;
    void (*change)(host::Engine&);
    std::array<int, 3> corner;  // the backdrop at the screen's corner after the change
  };
  const Case cases[] = {
      {"nothing", [](host::Engine&) {}, {128, 128, 255}},
      {"the image's colour", [](host::Engine& e) { backdrop(e).setColor({0, 1, 0, 1}); }, {0, 255, 0}},
      {"the clear colour under it",
       [](host::Engine& e) { e.scene().findByTag("MainCamera")->getComponent<host::Camera>()->setClearColor({0, 0, 0, 1}); },
       {128, 128, 128}},
  };
  for (const Case& c : cases) {
    const test::Screenshot shot = shotAfter(c.change);
    ASSERT_EQ(shot.width, 200) << c.what;
    EXPECT_TRUE(near(shot.at(2, 2), c.corner)) << c.what;
    const auto box = shot.at(100, 150);  // lit red
    EXPECT_TRUE(box[0] > 2 * box[1] && box[0] > 2 * box[2]) << c.what << ": the box hides the backdrop";
  }
}

}  // namespace
