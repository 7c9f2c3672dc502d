#pragma once
// A slider: a value kept within [minValue, maxValue] on every write. It shows the value by the
// width of its fill, the node at `fillPath` below it (default "Fill"): that node's UI rectangle
// spans from the slider's left edge to the value's share of its width. Pressing the slider and
// dragging sets the value from the pointer's x across the slider's rectangle.

#include <string>

#include "host/ui/selectable.h"

namespace host {

class Slider final : public Selectable {
 public:
  std::string_view typeName() const override { return "Slider"; }
  void describeFields(FieldVisitor& v) override;
  void onCreate() override { showValue(); }

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  float value() const { return value_; }
  // Both bounds re-clamp the value; a minimum above the maximum pins the value to the maximum.
  void setMinValue(float v);
  void setMaxValue(float v);
  void setValue(float v);
  // The value's place in the range, 0..1; 0 for an empty range.
  float normalizedValue() const;

  void onPointerHeld(Vec2 screenPoint) override;

 private:
  float clamped(float v) const;
  void showValue();

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  std::string fillPath_ = "Fill";
};

}  // namespace host
