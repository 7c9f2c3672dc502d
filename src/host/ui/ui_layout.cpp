#include "host/ui/ui_layout.h"

#include "host/application.h"
#include "host/node.h"
#include "host/scene.h"
#include "host/ui/canvas.h"
#include "host/ui/ui_rect.h"

namespace host {
namespace {
// Monotonic over the whole run, so engines that come and go never see a stale count.
std::uint64_t g_rectsMade = 0;
}  // namespace

void UiLayout::noteRectMade() { ++g_rectsMade; }

void UiLayout::update(Scene& scene, const Application& app, Stamp& stamp) {
  if (stamp.screenVersion == app.screenVersion() && stamp.rectsMade == g_rectsMade) return;
  stamp.screenVersion = app.screenVersion();
  stamp.rectsMade = g_rectsMade;
  for (Node* root : scene.roots()) relayoutSubtree(*root);
}

void UiLayout::relayoutSubtree(Node& node) {
  if (Canvas* canvas = node.getComponent<Canvas>(); canvas && canvas->isRootCanvas())
    canvas->placeRoot();
  else if (UiRect* rect = node.getComponent<UiRect>())
    rect->applyLayout();
  // Index loop: laying out never changes the tree, but a hook elsewhere might keep a reference.
  const auto& children = node.children();
  for (std::size_t i = 0; i < children.size(); ++i) relayoutSubtree(*children[i]);
}

UiLayout::Geometry UiLayout::geometryOf(const Node* node) {
  if (!node) return {};
  if (const UiRect* rect = node->getComponent<UiRect>()) return {rect->size(), rect->pivot()};
  if (const Canvas* canvas = node->getComponent<Canvas>(); canvas && canvas->isRootCanvas())
    return {canvas->size(), {0.5f, 0.5f}};
  return {};
}

}  // namespace host
