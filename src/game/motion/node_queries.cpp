/*
 * Tests whether a node is alive and active, and lists nodes across the whole host or within one
 * subtree. The lists are snapshots of plain pointers and do not follow later changes.
 */
#include "game/motion/node_queries.h"

#include "host/scene.h"

namespace game::SystemFunc {
namespace {
// Hide-flag values that mark a node as the host's own rather than the designer's.
constexpr int kNotEditableOnly = host::kNotEditable;
constexpr int kHiddenAndNeverSaved = host::kHideInHierarchy | host::kDontSaveInEditor | host::kNotEditable |
                                     host::kDontSaveInBuild | host::kDontUnloadUnused;
// Stops the build if the host's flag values no longer combine to 61.
static_assert(kHiddenAndNeverSaved == 61);
}  // namespace

bool ActiveCheck(host::NodeRef target) {
  const host::Node* node = target.get();
  return node && node->activeInHierarchy();
}

std::vector<host::Node*> GetAllObjects() {
  std::vector<host::Node*> kept;
  for (host::Node* node : host::Scene::current().allNodes()) {
    const int flags = node->hideFlags();
    // Compares whole values, not single bits: a not-editable node with one further flag is kept.
    if (flags != kNotEditableOnly && flags != kHiddenAndNeverSaved) kept.push_back(node);
  }
  return kept;
}

std::vector<host::Node*> GetAllChildren(const host::Node& target) {
  std::vector<host::Node*> children;
  // Tests the ancestors too, so an enabled target under a switched-off parent gives an empty list.
  if (!target.activeInHierarchy()) return children;
  target.visit([&](host::Node& node) {
    if (&node != &target) children.push_back(&node);
  }, /*includeInactive=*/false);
  return children;
}

}  // namespace game::SystemFunc
