#pragma once
// A UI rectangle: where a UI node sits inside its parent's rectangle and how big it is.
//
// Units are the parent's local units; on a canvas those are screen pixels divided by the canvas
// scale. The anchors (0..1 per axis) mark a point or a box inside the parent's rectangle; the
// rectangle's size is the anchor box plus `sizeDelta`, and its pivot (0..1 inside the rectangle)
// sits at `anchoredPosition` from the anchors' reference point. The rectangle drives the node's
// local x and y: a UI node's world position is where its pivot shows on screen, in pixels with
// the origin at the bottom left, so a node placed at a pointer position shows under the finger.
//
// The node's local position stays the one truth. Code may move the node directly (world or
// local position); the anchored position is read back from it. When the parent's rectangle
// changes (a new screen size, a new scale, new anchors), the node keeps its anchored position.
// Rotation, scale and z are the node's own and are never touched.

#include <array>

#include "host/component.h"
#include "host/math.h"
#include "host/ui/rect.h"

namespace host {

class UiRect final : public Component {
 public:
  // The toolkit's default rectangle: 100 x 100 units around the pivot at the parent's centre.
  static constexpr Vec2 kDefaultSize{100, 100};

  UiRect();

  std::string_view typeName() const override { return "UiRect"; }
  void describeFields(FieldVisitor& v) override;
  void onCreate() override;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  // Each setter lays out this node and its descendants at once, so what is read next is current.
  void setAnchorMin(Vec2 anchor);
  void setAnchorMax(Vec2 anchor);
  void setPivot(Vec2 pivot);
  void setSizeDelta(Vec2 size);
  void setAnchoredPosition(Vec2 position);

  // Size in the node's local units: the anchor box in the parent's rectangle plus sizeDelta.
  Vec2 size() const;
  // The rectangle in the node's local units, the pivot at the origin.
  Rect localRect() const;
  // Corners in screen pixels (bottom left, bottom right, top right, top left), rotation and
  // scale of the node and its ancestors included.
  std::array<Vec2, 4> screenCorners() const;
  // The screen-pixel box around the corners.
  Rect screenRect() const;
  Vec2 screenCenter() const;

  // --- Layout, run by UiLayout ------------------------------------------------------------
  // Brings the node's local x, y up to date with the parent's rectangle. The first layout
  // places the node at its anchored position; later ones keep the anchored position the node
  // has (moved by code or not), unless the node changed parents, where it keeps its place.
  void applyLayout();
  // Called for the rectangle of a canvas root: it covers the screen at the canvas scale.
  void driveAsCanvasRoot(Vec2 size);

 private:
  Vec2 referencePoint() const;
  void relayout();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_ = kDefaultSize;
  Vec2 anchoredPosition_{0, 0};  // as designed; authoritative only until the first layout
  bool laidOut_ = false;
  bool canvasRoot_ = false;
  Vec2 appliedReference_{0, 0};
  ObjectId appliedParent_;
};

}  // namespace host
