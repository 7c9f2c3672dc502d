#pragma once
// The layout pass of the UI: canvas roots cover the screen, UI rectangles follow their parents.
// Each UI frame module calls update() at its steps. A new screen size lays out the whole scene;
// rectangles made since the last pass lay out their own subtrees; otherwise it costs nothing.
// Changes made through UiRect and CanvasScaler setters lay out their subtree at once.

#include "host/math.h"

namespace host {

class Application;
class Node;
class Scene;
class UiRect;

class UiLayout {
 public:
  // What the last pass saw; one per engine.
  struct Stamp {
    unsigned screenVersion = 0;
  };

  // Runs the pass when the screen changed since `stamp` or rectangles were made.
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

  // Remembers a new rectangle, so the next pass places it even on an inactive node.
  static void noteRectMade(const UiRect& rect);
};

}  // namespace host
