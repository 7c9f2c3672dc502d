#include "host/ui/canvas.h"

#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/node.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/ui_layout.h"
#include "host/ui/ui_rect.h"

namespace host {

void Canvas::describeFields(FieldVisitor& v) { v.field("behindScene", behindScene_); }

void Canvas::onCreate() { applyScreen(); }

bool Canvas::isRootCanvas() const {
  for (const Node* n = node().parent(); n; n = n->parent())
    if (n->getComponent<Canvas>()) return false;
  return true;
}

float Canvas::scaleFactor() const {
  const Application& app = Engine::current().app();
  const CanvasScaler* scaler = node().getComponent<CanvasScaler>();
  return scaler ? scaler->scaleFactor(app.screenWidth(), app.screenHeight()) : 1.0f;
}

Vec2 Canvas::size() const {
  const Application& app = Engine::current().app();
  return Vec2(static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())) / scaleFactor();
}

void Canvas::placeRoot() {
  if (!isRootCanvas()) return;
  const Application& app = Engine::current().app();
  Node& n = node();
  const float scale = scaleFactor();
  n.setLocalScale(Vec3(scale));
  n.setPosition(Vec3(static_cast<float>(app.screenWidth()) * 0.5f, static_cast<float>(app.screenHeight()) * 0.5f, 0));
  if (UiRect* rect = n.getComponent<UiRect>()) rect->driveAsCanvasRoot(size());
}

void Canvas::applyScreen() { UiLayout::relayoutSubtree(node()); }

}  // namespace host
