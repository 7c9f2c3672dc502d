#include "host/ui/ui_mesh_builder.h"

#include <cmath>

namespace host {

void UiMeshBuilder::setTransform(const Mat4& localToScreen, Vec2 localOffset) {
  transform_ = localToScreen;
  offset_ = localOffset;
  axisAligned_ = localToScreen[0][1] == 0 && localToScreen[1][0] == 0;
}

void UiMeshBuilder::useTexture(TextureId texture, bool alphaOnly) {
  texture_ = texture;
  alphaOnly_ = alphaOnly;
}

std::uint32_t UiMeshBuilder::vertex(Vec2 local, Vec2 uv, Color color) {
  const Vec4 screen = transform_ * Vec4(local + offset_, 0, 1);
  list_.vertices.push_back(UiVertex{Vec2(screen), uv, color});
  return static_cast<std::uint32_t>(list_.vertices.size() - 1);
}

void UiMeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto first = static_cast<std::uint32_t>(list_.indices.size());
  if (list_.commands.empty() || list_.commands.back().texture != texture_ ||
      list_.commands.back().alphaTexture != alphaOnly_)
    list_.commands.push_back(UiDrawCommand{texture_, first, 0, alphaOnly_});
  list_.indices.insert(list_.indices.end(), {a, b, c});
  list_.commands.back().indexCount += 3;
}

void UiMeshBuilder::quad(Vec2 min, Vec2 max, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color, bool snapToPixels) {
  if (snapToPixels && axisAligned_) {
    const Vec2 corner = Vec2(transform_ * Vec4(min + offset_, 0, 1));
    const Vec2 shiftPixels = Vec2(std::round(corner.x), std::round(corner.y)) - corner;
    const Vec2 shift = shiftPixels / Vec2(transform_[0][0], transform_[1][1]);
    if (std::isfinite(shift.x) && std::isfinite(shift.y)) {
      min += shift;
      max += shift;
    }
  }
  const std::uint32_t a = vertex(min, {uvTopLeft.x, uvBottomRight.y}, color);
  const std::uint32_t b = vertex({max.x, min.y}, uvBottomRight, color);
  const std::uint32_t c = vertex(max, {uvBottomRight.x, uvTopLeft.y}, color);
  const std::uint32_t d = vertex({min.x, max.y}, uvTopLeft, color);
  triangle(a, b, c);
  triangle(a, c, d);
}

}  // namespace host
