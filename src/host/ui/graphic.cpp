#include "host/ui/graphic.h"

#include <cmath>

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/ui/ui_rect.h"

namespace host {

void Graphic::describeGraphicFields(FieldVisitor& v) {
  v.field("color", color_);
  v.field("raycastTarget", raycastTarget_);
}

Rect Graphic::localRect() const {
  if (const UiRect* rect = node().getComponent<UiRect>()) return rect->localRect();
  return Rect::fromPositionSize(-UiRect::kDefaultSize * 0.5f, UiRect::kDefaultSize);
}

bool Graphic::containsScreenPoint(Vec2 screenPoint) const {
  const Mat4& toScreen = node().localToWorld();
  // Only the x/y part matters on screen; a zero scale makes the mapping singular.
  const glm::mat2 linear{Vec2(toScreen[0]), Vec2(toScreen[1])};
  const float det = glm::determinant(linear);
  if (!(std::abs(det) > 1e-12f)) return false;
  const Vec2 local = glm::inverse(linear) * (screenPoint - Vec2(toScreen[3]));
  return localRect().contains(local);
}

Color Graphic::paintedColor(Color own, const GraphicPaint& paint) {
  const Color base = paint.solid ? Color(Vec3(*paint.solid), paint.solid->a * own.a) : own;
  return base * paint.tint;
}

}  // namespace host
