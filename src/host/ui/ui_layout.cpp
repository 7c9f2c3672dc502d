#include "host/ui/ui_layout.h"

#include <vector>

#include "host/application.h"
#include "host/engine.h"
#include "host/node.h"
#include "host/scene.h"
#include "host/ui/canvas.h"
#include "host/ui/ui_rect.h"

namespace host {
namespace {
// Rectangles made since the last pass, in the engine's run state. Handles, so rectangles gone
// since are simply skipped.
struct MadeRects {
  std::vector<Ref<UiRect>> made;
  std::vector<Ref<UiRect>> placing;
};

MadeRects& madeRects() { return Engine::current().runState().get<MadeRects>(); }
}  // namespace

// A rectangle made with no engine on the thread belongs to no scene that is laid out.
void UiLayout::noteRectMade(const UiRect& rect) {
  if (Engine::exists()) madeRects().made.emplace_back(&rect);
}

void UiLayout::update(Scene& scene, const Application& app, Stamp& stamp) {
  std::vector<Ref<UiRect>>& made = madeRects().made;
  std::vector<Ref<UiRect>>& placing = madeRects().placing;
  if (stamp.screenVersion != app.screenVersion()) {
    stamp.screenVersion = app.screenVersion();
    made.clear();
    for (Node* root : scene.roots()) relayoutSubtree(*root);
    return;
  }
  // Each subtree is laid out against its parent as it is now, so the order does not matter:
  // a parent placed later lays its new children out again.
  placing.swap(made);
  for (const Ref<UiRect>& handle : placing)
    if (UiRect* rect = handle.get(); rect && rect->hasNode()) relayoutSubtree(rect->node());
  placing.clear();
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
