#pragma once
// Draws a collider's shape as a wireframe of thin bars, for developers to see what a generated
// collider covers. The renderer draws filled meshes only, so each edge, ring and arc is a slim
// box mesh; a few dozen per shape.

#include "host/math.h"
#include "host/node.h"

namespace host {
class Collider;
}

namespace game {

struct WireframeDef {
  host::Color color{0.1f, 1.0f, 0.45f, 1.0f};
  float barWidth = 0.025f;   // world units
  int circleSegments = 28;  // bars per full ring
};

// A new root node that stands where `collider`'s node stands (world position, rotation and scale)
// holding bars along the collider's edges: a box's twelve edges; a sphere's three great circles;
// a capsule's (or character controller's) two rings where the caps meet the side, four side lines
// and two arcs over each cap. It is a sibling, not a child, of the collider's node, so that
// changes to the model's renderers (a shader swap) leave it alone; it does not follow later moves.
host::Node& BuildColliderWireframe(const host::Collider& collider, const WireframeDef& def = {});

}  // namespace game
