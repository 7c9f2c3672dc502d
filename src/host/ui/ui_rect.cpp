#include "host/ui/ui_rect.h"

#include <algorithm>

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/ui/ui_layout.h"

namespace host {

UiRect::UiRect() { UiLayout::noteRectMade(*this); }

void UiRect::describeFields(FieldVisitor& v) {
  v.field("anchorMin", anchorMin_);
  v.field("anchorMax", anchorMax_);
  v.field("pivot", pivot_);
  v.field("anchoredPosition", anchoredPosition_);
  v.field("sizeDelta", sizeDelta_);
}

void UiRect::onCreate() { applyLayout(); }

Vec2 UiRect::referencePoint() const {
  const UiLayout::Geometry parent = UiLayout::geometryOf(node().parent());
  const Vec2 parentMin = -parent.pivot * parent.size;
  const Vec2 low = parentMin + anchorMin_ * parent.size;
  const Vec2 high = parentMin + anchorMax_ * parent.size;
  return low + (high - low) * pivot_;
}

Vec2 UiRect::anchoredPosition() const {
  if (!laidOut_) return anchoredPosition_;
  const Node* parent = node().parent();
  const ObjectId parentId = parent ? parent->id() : ObjectId{};
  const Vec2 reference = parentId == appliedParent_ ? appliedReference_ : referencePoint();
  return Vec2(node().localPosition()) - reference;
}

void UiRect::applyLayout() {
  if (canvasRoot_) return;
  Node& n = node();
  const Vec2 reference = referencePoint();
  const ObjectId parentId = n.parent() ? n.parent()->id() : ObjectId{};
  Vec3 local = n.localPosition();
  if (!laidOut_) {
    local.x = reference.x + anchoredPosition_.x;
    local.y = reference.y + anchoredPosition_.y;
    laidOut_ = true;
  } else if (parentId == appliedParent_) {
    if (reference == appliedReference_) return;
    local.x += reference.x - appliedReference_.x;
    local.y += reference.y - appliedReference_.y;
  }
  // A new parent: the node stays where it was put, its anchored position follows from there.
  appliedReference_ = reference;
  appliedParent_ = parentId;
  if (local != n.localPosition()) n.setLocalPosition(local);
}

void UiRect::driveAsCanvasRoot(Vec2 size) {
  canvasRoot_ = true;
  laidOut_ = true;
  anchorMin_ = anchorMax_ = pivot_ = Vec2(0.5f, 0.5f);
  sizeDelta_ = size;
}

void UiRect::relayout() { UiLayout::relayoutSubtree(node()); }

void UiRect::setAnchorMin(Vec2 anchor) {
  anchorMin_ = anchor;
  relayout();
}

void UiRect::setAnchorMax(Vec2 anchor) {
  anchorMax_ = anchor;
  relayout();
}

void UiRect::setPivot(Vec2 pivot) {
  pivot_ = pivot;
  relayout();
}

void UiRect::setSizeDelta(Vec2 size) {
  sizeDelta_ = size;
  relayout();
}

void UiRect::setAnchoredPosition(Vec2 position) {
  anchoredPosition_ = position;
  const bool firstLayout = !laidOut_;
  applyLayout();  // a first layout places the node at anchoredPosition_ already
  if (firstLayout) return;
  Vec3 local = node().localPosition();
  local.x = appliedReference_.x + position.x;
  local.y = appliedReference_.y + position.y;
  node().setLocalPosition(local);
}

Vec2 UiRect::size() const {
  if (canvasRoot_) return sizeDelta_;
  const UiLayout::Geometry parent = UiLayout::geometryOf(node().parent());
  return (anchorMax_ - anchorMin_) * parent.size + sizeDelta_;
}

Rect UiRect::localRect() const {
  const Vec2 s = size();
  return Rect::fromPositionSize(-pivot_ * s, s);
}

std::array<Vec2, 4> UiRect::screenCorners() const {
  const Rect r = localRect();
  const Mat4& m = node().localToWorld();
  auto corner = [&](float x, float y) { return Vec2(m * Vec4(x, y, 0, 1)); };
  return {corner(r.min.x, r.min.y), corner(r.max.x, r.min.y), corner(r.max.x, r.max.y), corner(r.min.x, r.max.y)};
}

Rect UiRect::screenRect() const {
  const auto corners = screenCorners();
  Rect box{corners[0], corners[0]};
  for (Vec2 c : corners) {
    box.min = glm::min(box.min, c);
    box.max = glm::max(box.max, c);
  }
  return box;
}

Vec2 UiRect::screenCenter() const { return Vec2(node().transformPoint(Vec3(localRect().center(), 0))); }

}  // namespace host
