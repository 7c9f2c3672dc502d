#pragma once
// Node queries of the motion library: the per-frame test a motion makes on its target, and
// listings of nodes for the keyword tools.

#include <vector>

#include "host/node.h"

namespace game::SystemFunc {

// True when `target` still exists (not none, not destroyed) and is active in the hierarchy (its own
// flag and all its ancestors'). Motions call it once per frame and end when it turns false.
bool ActiveCheck(host::NodeRef target);

// Every node the host holds, active or not, scene nodes and loaded template prototypes alike, in
// the host's order; only nodes whose hide flags are exactly 8 (not editable) or exactly 61
// (hidden and never saved) are left out. Visits every node: for tools, never for a frame update.
std::vector<host::Node*> GetAllObjects();

// The active nodes of `target`'s subtree in hierarchy order, `target` itself left out; inactive
// nodes and everything under them are skipped (all of it when `target` is inactive).
std::vector<host::Node*> GetAllChildren(const host::Node& target);

}  // namespace game::SystemFunc
