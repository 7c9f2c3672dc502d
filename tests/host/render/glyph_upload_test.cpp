// Glyphs first shown in a later frame reach the renderer with the atlas they were rasterised into:
// a text changed mid-run, in front of the scene and behind it, draws exactly as the same text
// drawn from the first frame.

#include <gtest/gtest.h>

#include <filesystem>

#include "host/ui/text.h"
#include "offscreen_run.h"

namespace {

// One text on a canvas behind the scene and one on a canvas in front, both "Start" at first.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [0, 0, 0.5, 1]}]},
  {"name": "Back", "components": [{"type": "Canvas", "behindScene": true}, {"type": "UiRect"}], "children": [
    {"name": "BackText", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
      {"type": "Text", "text": "Start", "fontSize": 40, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]}]},
  {"name": "Front", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
    {"name": "FrontText", "components": [
      {"type": "UiRect", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Text", "text": "Start", "fontSize": 40, "color": [1, 1, 0, 1], "alignment": "MiddleCenter"}]}]}
]})";

TEST(GlyphUpload, TextChangedMidRunDrawsAsTheSameTextFromTheStart) {
  test::TempDir assets;
  assets.write("Scenes/Glyphs.json", kScene);
  std::filesystem::copy(std::filesystem::path(SUSHI_ASSET_DIR) / "Shader", assets.path() / "Shader");
  // 6 frames; after `changeAt` of them both texts read "Quiz 9" (glyphs none of "Start" has). The
  // screenshot is of the last frame, the first with the new glyphs when they come after frame 5.
  const auto shot = [&](int changeAt) {
    return test::renderOffscreen(6, {"--scene", "Glyphs", "--screen", "200x200"}, assets.path(), changeAt,
                                 [](host::Engine& engine) {
                                   for (const char* name : {"BackText", "FrontText"})
                                     engine.scene().findByName(name)->getComponent<host::Text>()->setText("Quiz 9");
                                 });
  };
  const test::Screenshot fromTheStart = shot(0), changed = shot(5);
  ASSERT_EQ(fromTheStart.width, 200);
  ASSERT_EQ(changed.rgba.size(), fromTheStart.rgba.size());
  int inked = 0;  // the texts' pixels, so that a frame with no text at all cannot pass
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      ASSERT_EQ(changed.at(x, y), fromTheStart.at(x, y)) << "at " << x << ", " << y;
      if (fromTheStart.at(x, y)[0] > 128) ++inked;
    }
  EXPECT_GT(inked, 200);
}

}  // namespace
