#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "host/render/gl.h"
#include "host/render/render_module.h"
#include "temp_dir.h"

namespace {

// Renderers that batch together and ones that must not: one sphere mesh in four colours, boxes
// that differ only in their rim (a material float), one of them mirrored (the other winding), and
// two overlapping translucent quads whose order decides the blend. Two spheres lie outside the
// view: one behind the camera, one far to the left.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "clearColor": [0.2, 0.2, 0.2, 1]}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
  {"name": "S1", "position": [-2, 2, 0], "components": [{"type": "MeshFilter", "mesh": "Sphere"},
    {"type": "MeshRenderer", "color": [1, 0.3, 0.3, 1]}]},
  {"name": "S2", "position": [0, 2, 0], "components": [{"type": "MeshFilter", "mesh": "Sphere"},
    {"type": "MeshRenderer", "color": [0.3, 1, 0.3, 1]}]},
  {"name": "S3", "position": [2, 2, 0], "components": [{"type": "MeshFilter", "mesh": "Sphere"},
    {"type": "MeshRenderer", "color": [0.3, 0.3, 1, 1]}]},
  {"name": "S4", "position": [0, 0.5, 0], "scale": [2, 0.5, 1], "components": [{"type": "MeshFilter", "mesh": "Sphere"},
    {"type": "MeshRenderer", "color": [1, 1, 0.3, 1]}]},
  {"name": "B1", "position": [-2, -1, 0], "rotation": [20, 30, 0], "components": [{"type": "MeshFilter", "mesh": "Box"},
    {"type": "MeshRenderer", "color": [0.9, 0.6, 0.2, 1], "rim": 0}]},
  {"name": "B2", "position": [0, -1, 0], "rotation": [20, 30, 0], "components": [{"type": "MeshFilter", "mesh": "Box"},
    {"type": "MeshRenderer", "color": [0.9, 0.6, 0.2, 1], "rim": 1}]},
  {"name": "B3", "position": [2, -1, 0], "rotation": [20, 30, 0], "scale": [-1, 1, 1],
   "components": [{"type": "MeshFilter", "mesh": "Box"}, {"type": "MeshRenderer", "color": [0.9, 0.6, 0.2, 1], "rim": 0}]},
  {"name": "Q1", "position": [-0.5, -3, -1], "components": [{"type": "MeshFilter", "mesh": "Quad", "size": [2, 1.5, 1]},
    {"type": "MeshRenderer", "color": [1, 0, 0, 0.5], "rim": 0}]},
  {"name": "Q2", "position": [0.5, -3.2, -1.5], "components": [{"type": "MeshFilter", "mesh": "Quad", "size": [2, 1.5, 1]},
    {"type": "MeshRenderer", "color": [0, 0, 1, 0.5], "rim": 0}]},
  {"name": "Behind", "position": [0, 0, -20], "components": [{"type": "MeshFilter", "mesh": "Sphere"},
    {"type": "MeshRenderer"}]},
  {"name": "FarLeft", "position": [-60, 0, 0], "components": [{"type": "MeshFilter", "mesh": "Sphere"},
    {"type": "MeshRenderer"}]}
]})";

struct Frame {
  std::vector<std::uint8_t> pixels;
  host::MeshPassStats stats;
};

Frame renderBatchScene(bool instancing) {
  test::TempDir assets;
  assets.write("Scenes/Batch.json", kScene);
  std::filesystem::copy(std::filesystem::path(SUSHI_ASSET_DIR) / "Shader", assets.path() / "Shader");
  app::RunOptions options = app::parseCommandLine({"--offscreen", "--scene", "Batch", "--screen", "270x480"});
  options.engine.assetRoot = assets.path();
  app::Session session(std::move(options));
  auto* renderer = session.engine().findModule<host::RenderModule>();
  if (!renderer) {
    ADD_FAILURE() << "an offscreen session has no render module";
    return {};
  }
  renderer->setInstancing(instancing);
  session.engine().runFrame();
  Frame frame{std::vector<std::uint8_t>(270 * 480 * 4), renderer->meshStats()};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 270, 480, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
  return frame;
}

TEST(MeshPass, InstancedDrawsGiveTheSamePixelsAsOneDrawPerRenderer) {
  const Frame single = renderBatchScene(false);
  const Frame batched = renderBatchScene(true);
  ASSERT_FALSE(single.pixels.empty());
  EXPECT_EQ(single.stats.drawn, 9);
  EXPECT_EQ(single.stats.drawCalls, 9);
  EXPECT_EQ(batched.stats.drawn, 9);
  // Opaque: the four spheres, then each box on its own (another rim, another winding); then the
  // two translucent neighbours, which differ in colour alone, as one draw that keeps their order.
  EXPECT_EQ(batched.stats.drawCalls, 5);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < single.pixels.size(); ++i) differing += single.pixels[i] != batched.pixels[i];
  EXPECT_EQ(differing, 0u) << "instancing changed the picture";
  std::size_t lit = 0;  // the scene did draw: pixels away from the clear colour
  for (std::size_t i = 0; i < batched.pixels.size(); i += 4) lit += batched.pixels[i] > 60 || batched.pixels[i + 1] > 60;
  EXPECT_GT(lit, 10000u);
}

TEST(MeshPass, RenderersOutsideTheViewCostNoDraw) {
  const Frame frame = renderBatchScene(true);
  EXPECT_EQ(frame.stats.culled, 2);
  EXPECT_EQ(frame.stats.drawn, 9);
}

}  // namespace
