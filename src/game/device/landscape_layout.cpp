#include "game/device/landscape_layout.h"

#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/node.h"
#include "host/scene_binder.h"
#include "host/ui/ui_rect.h"

namespace game {

void LandscapeLayout::describeFields(host::FieldVisitor& v) {
  v.field("anchorMin", anchorMin);
  v.field("anchorMax", anchorMax);
  v.field("pivot", pivot);
  v.field("anchoredPosition", anchoredPosition);
  v.field("sizeDelta", sizeDelta);
  v.field("scale", scale);
}

bool LandscapeLayout::IsWide(int screenWidth, int screenHeight) {
  return static_cast<float>(screenWidth) >= kMinAspect * static_cast<float>(screenHeight);
}

void LandscapeLayout::onCreate() {
  const host::UiRect& rect = host::SceneBinder(*this).component<host::UiRect>(node());
  designed_ = {rect.anchorMin(), rect.anchorMax(), rect.pivot(), rect.anchoredPosition(), rect.sizeDelta(),
               node().localScale().x};
}

void LandscapeLayout::Apply() {
  const host::Application& app = host::Engine::current().app();
  const bool wide = IsWide(app.screenWidth(), app.screenHeight());
  if (static_cast<int>(wide) == appliedWide_) return;
  appliedWide_ = wide;
  const Placement p = wide ? Placement{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale} : designed_;
  auto* rect = node().getComponent<host::UiRect>();
  rect->setAnchorMin(p.anchorMin);
  rect->setAnchorMax(p.anchorMax);
  rect->setPivot(p.pivot);
  rect->setSizeDelta(p.sizeDelta);
  rect->setAnchoredPosition(p.anchoredPosition);
  node().setLocalScale(host::Vec3(p.scale, p.scale, node().localScale().z));
}

}  // namespace game
