#pragma once
// Something a canvas draws: an image or a text. A graphic has a colour (not clamped, so effects
// may push channels past 1 or below 0 on their way), a hit-test switch for the event system,
// and a rectangle: its node's UI rectangle, or without one the toolkit's default 100 x 100
// units centred on the node.

#include <optional>

#include "host/component.h"
#include "host/math.h"
#include "host/ui/rect.h"

namespace host {

class FieldVisitor;
class UiMeshBuilder;

// How one copy of a graphic is painted.
struct GraphicPaint {
  Vec2 offset{0, 0};         // local units added to every vertex (the copies of an outline)
  std::optional<Color> solid;  // every vertex this colour, its alpha times the graphic's (outlines)
  Color tint{1, 1, 1, 1};    // multiplied into every vertex (a button's state)
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  // Whether presses can land on this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  // The drawn rectangle in the node's local units.
  Rect localRect() const;
  // Whether a screen point falls on the rectangle, with the node's rotation and scale; a
  // rectangle squashed to zero size contains nothing.
  bool containsScreenPoint(Vec2 screenPoint) const;

  // Appends this graphic's triangles; the builder's transform is already the node's.
  virtual void paint(UiMeshBuilder& builder, const GraphicPaint& paint) const = 0;

 protected:
  explicit Graphic(Color color) : color_(color) {}
  void describeGraphicFields(FieldVisitor& v);
  // The colour of a vertex in a copy painted with `paint`, from the colour the graphic gives it.
  static Color paintedColor(Color own, const GraphicPaint& paint);

 private:
  Color color_;
  bool raycastTarget_ = true;
};

}  // namespace host
