#pragma once
// Display fit and object bounds: choosing whether the UI canvas follows the screen's width or its
// height, and measuring the boxes that a node's meshes and renderers cover.

#include "host/render/bounds.h"

namespace host {
class CanvasScaler;
class Node;
}

namespace game {

class ExtendedSystem {
 public:
  // Logs "AdjustDisplay(NODE (CanvasScaler))". A screen relatively taller than the reference
  // resolution (height / width, both rounded to two decimals) scales with the width (match 0);
  // otherwise, equal ratios included, with the height (match 1). Locks the screen to portrait.
  static void AdjustDisplay(host::CanvasScaler& canvasScaler);

  // The size of the meshes on `node` and its active descendants, wherever the node stands:
  // each mesh's own size times its node's world scale, turned by its node's world rotation (as a
  // vector, so a component may come out negative), as a box centred on the world origin; the
  // boxes are merged. A zero result box is replaced by the next piece rather than merged with it.
  static host::Bounds MeshBounds(const host::Node& node);
  // The world-space box that the mesh renderers and then the particle systems on `node` and
  // its active descendants cover, merged by the same rule.
  static host::Bounds RendererBounds(const host::Node& node);
};

}  // namespace game
