#pragma once
// The layout pass of the UI: canvas roots cover the screen, UI rectangles follow their parents.
// Each UI frame module calls update() at its steps; it costs nothing unless the screen size
// changed or rectangles were made since the last pass. Changes made through UiRect and
// CanvasScaler setters lay out their subtree at once and need no pass.

#include <cstdint>

#include "host/math.h"

namespace host {

class Application;
class Node;
class Scene;

class UiLayout {
 public:
  // What the last pass saw; one per engine.
  struct Stamp {
    unsigned screenVersion = 0;
    std::uint64_t rectsMade = 0;
  };

  // Runs the pass when the screen or the set of rectangles changed since `stamp`.
  static void update(Scene& scene, const Application& app, Stamp& stamp);
  // Lays out the node's rectangle and every rectangle below it, inactive nodes included.
  static void relayoutSubtree(Node& node);

  // The rectangle a node offers its children, in its local units: size and pivot. A UI
  // rectangle gives its own; a canvas root without one covers the screen; any other node is a
  // zero-size rectangle at its origin.
  struct Geometry {
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
  };
  static Geometry geometryOf(const Node* node);

  // Counts rectangle creation, so the next pass places new rectangles even on inactive nodes.
  static void noteRectMade();
};

}  // namespace host
