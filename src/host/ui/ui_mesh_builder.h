#pragma once
// Fills a UiDrawList: graphics hand it vertices in their node's local units, it turns them into
// screen pixels with the node's transform and batches consecutive triangles that share a texture
// into one draw command. The renderer's textures come from a TextureSource (the UI module, which
// uploads sprites and the glyph atlas to the painter; headless runs hand out 0 for everything).

#include <memory>

#include "host/math.h"
#include "host/ui_draw_list.h"

namespace host {

struct Sprite;

class TextureSource {
 public:
  virtual ~TextureSource() = default;
  virtual TextureId spriteTexture(const std::shared_ptr<const Sprite>& sprite) = 0;
  virtual TextureId glyphAtlasTexture() = 0;
};

class UiMeshBuilder {
 public:
  UiMeshBuilder(UiDrawList& list, TextureSource& textures) : list_(list), textures_(textures) {}

  TextureSource& textures() { return textures_; }
  // Local-to-screen transform of the graphic being painted, plus an offset in local units that
  // every vertex gets (outline copies).
  void setTransform(const Mat4& localToScreen, Vec2 localOffset = {0, 0});
  void useTexture(TextureId texture, bool alphaOnly);

  std::uint32_t vertex(Vec2 local, Vec2 uv, Color color);
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // A quad from local `min` (bottom left) to `max`; uvTopLeft/uvBottomRight in texture space.
  // With snapToPixels and an axis-aligned transform the quad moves (by under a pixel) so its
  // corner lands on a whole screen pixel, which keeps glyph bitmaps sharp.
  void quad(Vec2 min, Vec2 max, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color, bool snapToPixels = false);

 private:
  UiDrawList& list_;
  TextureSource& textures_;
  Mat4 transform_{1.0f};
  Vec2 offset_{0, 0};
  bool axisAligned_ = true;  // no rotation or shear: quads can land on whole pixels
  TextureId texture_ = 0;
  bool alphaOnly_ = false;
};

}  // namespace host
