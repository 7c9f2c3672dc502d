#pragma once
// An outline effect: every graphic on the node is drawn four more times behind itself, shifted by
// (±x, ±y) of the effect distance (local units) and painted in the effect colour, whose alpha is
// multiplied by the graphic's. With "copies": "One" it is a drop shadow instead: one copy shifted
// by the distance as given (the base a button's face sinks onto while pressed). Added and removed
// at run time like any component; several outlines on one node all draw, in component order.

#include <cstdint>

#include "host/component.h"
#include "host/math.h"

namespace host {

class Outline final : public Component {
 public:
  enum class Copies : std::int32_t { Four, One };

  std::string_view typeName() const override { return "Outline"; }
  void describeFields(FieldVisitor& v) override;

  Color effectColor() const { return effectColor_; }
  void setEffectColor(Color color) { effectColor_ = color; }
  Vec2 effectDistance() const { return effectDistance_; }
  void setEffectDistance(Vec2 distance) { effectDistance_ = distance; }
  Copies copies() const { return copies_; }
  void setCopies(Copies copies) { copies_ = copies; }

 private:
  Color effectColor_{0, 0, 0, 0.5f};
  Vec2 effectDistance_{1, -1};
  Copies copies_ = Copies::Four;
};

}  // namespace host
