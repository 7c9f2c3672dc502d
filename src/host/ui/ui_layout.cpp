#include "host/ui/ui_layout.h"

#include <vector>

#include "host/application.h"
#include "host/node.h"
#include "host/scene.h"
#include "host/ui/canvas.h"
#include "host/ui/ui_rect.h"

namespace host {
namespace {
// Rectangles made since the last pass. Handles, so rectangles gone since (or made by an engine
// that has gone) are simply skipped.
std::vector<Ref<UiRect>> g_madeRects;
std::vector<Ref<UiRect>> g_placing;
}  // namespace

void UiLayout::noteRectMade(const UiRect& rect) { g_madeRects.emplace_back(&rect); }

void UiLayout::update(Scene& scene, const Application& app, Stamp& stamp) {
  if (stamp.screenVersion != app.screenVersion()) {
    stamp.screenVersion = app.screenVersion();
    g_madeRects.clear();
    for (Node* root : scene.roots()) relayoutSubtree(*root);
    return;
  }
  // Each subtree is laid out against its parent as it is now, so the order does not matter:
  // a parent placed later lays its new children out again.
  g_placing.swap(g_madeRects);
  for (const Ref<UiRect>& made : g_placing)
    if (UiRect* rect = made.get(); rect && rect->hasNode()) relayoutSubtree(rect->node());
  g_placing.clear();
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
