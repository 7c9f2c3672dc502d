#include "host/ui/image.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/resources.h"
#include "host/ui/ui_mesh_builder.h"

namespace host {
namespace {

float clampFill(float amount) { return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

// The point where a ray from the centre of the unit square, `turns` of a full turn clockwise
// from straight up, leaves the square; in 0..1 coordinates with y up.
Vec2 radialEdgePoint(float turns) {
  const float angle = turns * 6.2831855f;
  const Vec2 direction{std::sin(angle), std::cos(angle)};
  const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
  return Vec2(0.5f) + direction * reach;
}

}  // namespace

void Image::describeFields(FieldVisitor& v) {
  v.field("sprite", spritePath_);
  describeGraphicFields(v);
  v.field("fillAmount", fillAmount_);
  v.enumField("fillMethod", fillMethod_, {"Horizontal", "Vertical", "Radial"});
  v.field("border", border_);
  fillAmount_ = clampFill(fillAmount_);
  border_ = std::max(0.0f, border_);
  spriteResolved_ = false;
}

std::shared_ptr<const Sprite> Image::sprite() const {
  if (!spriteResolved_) {
    spriteResolved_ = true;
    sprite_ = spritePath_.empty() ? nullptr : Engine::current().resources().loadSprite(spritePath_);
  }
  return sprite_;
}

void Image::setSprite(std::shared_ptr<const Sprite> sprite) {
  spritePath_ = sprite ? sprite->path : std::string();
  sprite_ = std::move(sprite);
  spriteResolved_ = true;
}

void Image::setSprite(const std::string& path) {
  spritePath_ = path;
  spriteResolved_ = false;
}

void Image::setFillAmount(float amount) { fillAmount_ = clampFill(amount); }

void Image::paint(UiMeshBuilder& builder, const GraphicPaint& paint) const {
  if (fillAmount_ <= 0) return;
  const std::shared_ptr<const Sprite> picture = sprite();
  builder.useTexture(picture ? builder.textures().spriteTexture(picture) : 0, false);
  const Color color = paintedColor(this->color(), paint);
  const Rect rect = localRect();
  if (picture && border_ > 0 && (fillAmount_ >= 1 || fillMethod_ == FillMethod::Horizontal)) {
    // A sliced bar fills as a shorter bar with the same rounded ends, not a cut-off one.
    paintSliced(builder, Rect{rect.min, {rect.min.x + rect.width() * std::min(fillAmount_, 1.0f), rect.max.y}}, *picture,
                color);
    return;
  }
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      const float right = rect.min.x + rect.width() * fillAmount_;
      builder.quad(rect.min, {right, rect.max.y}, {0, 0}, {fillAmount_, 1}, color);
      break;
    }
    case FillMethod::Vertical: {
      const float top = rect.min.y + rect.height() * fillAmount_;
      builder.quad(rect.min, {rect.max.x, top}, {0, 1 - fillAmount_}, {1, 1}, color);
      break;
    }
    case FillMethod::Radial:
      paintRadial(builder, rect, color);
      break;
  }
}

void Image::paintSliced(UiMeshBuilder& builder, const Rect& rect, const Sprite& picture, Color color) const {
  // Nine quads: the corners keep `border` units, the edges stretch one way, the middle both ways.
  const float bx = std::min(border_, rect.width() / 2), by = std::min(border_, rect.height() / 2);
  const float u = std::min(border_ / static_cast<float>(std::max(picture.width, 1)), 0.5f);
  const float v = std::min(border_ / static_cast<float>(std::max(picture.height, 1)), 0.5f);
  const float xs[4] = {rect.min.x, rect.min.x + bx, rect.max.x - bx, rect.max.x};
  const float ys[4] = {rect.min.y, rect.min.y + by, rect.max.y - by, rect.max.y};
  const float us[4] = {0, u, 1 - u, 1};
  const float vs[4] = {1, 1 - v, v, 0};  // texture rows run from the top
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      builder.quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, color);
}

void Image::paintRadial(UiMeshBuilder& builder, const Rect& rect, Color color) const {
  // A fan around the centre through the edge points at the start, at every corner passed, and
  // at the end of the filled turn. Corners sit at 1/8, 3/8, 5/8 and 7/8 of a turn from the top.
  auto vertexAt = [&](Vec2 unit) {
    return builder.vertex(rect.min + unit * rect.size(), {unit.x, 1 - unit.y}, color);
  };
  const std::uint32_t centre = vertexAt(Vec2(0.5f));
  std::uint32_t previous = vertexAt(radialEdgePoint(0));
  for (float corner = 0.125f; corner < fillAmount_; corner += 0.25f) {
    const std::uint32_t next = vertexAt(radialEdgePoint(corner));
    builder.triangle(centre, previous, next);
    previous = next;
  }
  builder.triangle(centre, previous, vertexAt(radialEdgePoint(fillAmount_)));
}

}  // namespace host
