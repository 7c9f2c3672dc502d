#pragma once
// The UI's pointer handling. In each frame with a press, the topmost hit-testable graphic under
// the pointer is found (the last one drawn: canvases in scene order, nodes in hierarchy order);
// the nearest selectable control on it or its ancestors becomes the selected node, and a press
// on anything else (another graphic, empty screen) clears the selection. Holding and releasing
// never change it. The UI module runs this before the frame updates, so every update and
// sequence of the frame sees the selection of this frame's press.

#include "host/math.h"
#include "host/node.h"

namespace host {

class Engine;
class Graphic;
class Scene;
class Selectable;

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The event system of the running UI module.
  static EventSystem& current();
  static bool exists();

  // The selected control's node; none when nothing is selected or it was destroyed.
  NodeRef selected() const { return selected_; }
  // The node selected by the press that is still held; none once it is released.
  NodeRef pressed() const { return pressed_; }

  // The topmost graphic under a screen point with hit testing on, active and enabled, on a
  // canvas; nullptr when there is none.
  static Graphic* raycast(const Scene& scene, Vec2 screenPoint);
  // The nearest interactable, enabled control on the node or an ancestor; nullptr when none.
  static Selectable* controlAt(Node& node);

  // One frame of pointer handling; see the header comment.
  void process(Engine& engine);

 private:
  NodeRef selected_;
  NodeRef pressed_;
};

}  // namespace host
