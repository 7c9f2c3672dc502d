#pragma once
// The contract between the UI toolkit and the renderer. The UI module fills a draw list of
// textured, coloured triangles in screen pixels (origin bottom left, y up) in hierarchy order;
// the renderer that implements UiPainter draws it over the 3D scene. Headless runs have no
// painter: the UI still lays out, hit-tests and builds text, and nothing is drawn.

#include <cstdint>
#include <vector>

#include "host/math.h"

namespace host {

// 0 is the renderer's built-in 1 x 1 white texture (plain coloured rectangles).
using TextureId = std::uint32_t;

struct UiVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;        // 0..1, v = 0 at the top row of the texture
  Color color;    // multiplied with the texel; may exceed 1
};

struct UiDrawCommand {
  TextureId texture = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  // Alpha-only textures (the glyph atlas) take their colour from the vertex.
  bool alphaTexture = false;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  void clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  // RGBA8 (or single-channel when alphaOnly) pixels, rows from the top.
  virtual TextureId createTexture(int width, int height, const std::uint8_t* pixels, bool alphaOnly) = 0;
  virtual void destroyTexture(TextureId id) = 0;
  virtual void drawUi(const UiDrawList& list) = 0;
  // Canvases that sit behind the world (a background picture): drawn right after the frame is
  // cleared, before the 3D scene. The list stays owned by the caller and valid until the next call.
  virtual void setBackdrop(const UiDrawList* list) = 0;
};

}  // namespace host
