#include "host/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/ui/ui_rect.h"

namespace host {

void Slider::describeFields(FieldVisitor& v) {
  describeSelectableFields(v);
  v.field("minValue", minValue_);
  v.field("maxValue", maxValue_);
  v.field("value", value_);
  v.field("fillPath", fillPath_);
  value_ = clamped(value_);
}

float Slider::clamped(float v) const {
  if (std::isnan(v)) return minValue_;
  return std::min(std::max(v, minValue_), maxValue_);
}

void Slider::setMinValue(float v) {
  minValue_ = v;
  setValue(value_);
}

void Slider::setMaxValue(float v) {
  maxValue_ = v;
  setValue(value_);
}

void Slider::setValue(float v) {
  value_ = clamped(v);
  showValue();
}

float Slider::normalizedValue() const {
  const float range = maxValue_ - minValue_;
  return range > 0 ? (value_ - minValue_) / range : 0.0f;
}

void Slider::showValue() {
  if (Node* fill = node().find(fillPath_))
    if (UiRect* rect = fill->getComponent<UiRect>()) {
      rect->setAnchorMin({0, rect->anchorMin().y});
      rect->setAnchorMax({normalizedValue(), rect->anchorMax().y});
    }
}

void Slider::onPointerHeld(Vec2 screenPoint) {
  const UiRect* rect = node().getComponent<UiRect>();
  if (!rect) return;
  const Rect local = rect->localRect();
  if (!(local.width() > 0)) return;
  const Vec3 p = node().inverseTransformPoint(Vec3(screenPoint, 0));
  const float share = std::clamp((p.x - local.min.x) / local.width(), 0.0f, 1.0f);
  setValue(minValue_ + share * (maxValue_ - minValue_));
}

}  // namespace host
