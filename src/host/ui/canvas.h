#pragma once
// A screen-space overlay canvas, on the root node of a UI tree. The canvas root covers the screen:
// it stands at the screen centre, scaled by the canvas scaler's factor (1 without one), and its
// rectangle is the screen size divided by that factor, so children lay out in reference units
// while their world positions are screen pixels. A canvas below another canvas is part of its
// parent's tree and drives nothing.

#include "host/component.h"
#include "host/math.h"
#include "host/node.h"
#include "host/scene.h"

namespace host {

class Canvas final : public Component {
 public:
  std::string_view typeName() const override { return "Canvas"; }
  void describeFields(FieldVisitor& v) override;
  void onCreate() override;

  // A root canvas drawn behind the 3D scene instead of over it (a background picture).
  bool behindScene() const { return behindScene_; }

  // True when no ancestor carries a canvas.
  bool isRootCanvas() const;
  // Screen pixels per canvas unit, from the canvas scaler on the same node.
  float scaleFactor() const;
  // The canvas rectangle in canvas units: the screen size divided by the scale factor.
  Vec2 size() const;
  // Puts the root where the screen needs it and lays out the whole tree below it.
  void applyScreen();
  // The root alone: centre of the screen, the scale factor, its rectangle covering the screen.
  void placeRoot();

  // Calls f(Node&) for every active node on a canvas, in drawing order: canvas trees in scene
  // order, nodes in hierarchy order (a parent before its children).
  template <class F>
  static void forEachDrawnNode(const Scene& scene, F&& f);
  // The same, for the canvases of one layer only: behind the scene or over it.
  template <class F>
  static void forEachDrawnNode(const Scene& scene, bool behindScene, F&& f);

 private:
  enum class Layer { Any, Behind, Over };
  template <class F>
  static void visitDrawn(Node& node, bool onCanvas, Layer layer, F& f);

  bool behindScene_ = false;
};

template <class F>
void Canvas::forEachDrawnNode(const Scene& scene, F&& f) {
  for (Node* root : scene.roots()) visitDrawn(*root, false, Layer::Any, f);
}

template <class F>
void Canvas::forEachDrawnNode(const Scene& scene, bool behindScene, F&& f) {
  for (Node* root : scene.roots()) visitDrawn(*root, false, behindScene ? Layer::Behind : Layer::Over, f);
}

template <class F>
void Canvas::visitDrawn(Node& node, bool onCanvas, Layer layer, F& f) {
  if (!node.activeSelf()) return;
  if (!onCanvas) {
    if (const Canvas* canvas = node.getComponent<Canvas>()) {
      if (layer != Layer::Any && canvas->behindScene() != (layer == Layer::Behind)) return;
      onCanvas = true;
    }
  }
  if (onCanvas) f(node);
  // Index loop: drawing never changes the tree, and this stays safe if a callee ever does.
  const auto& children = node.children();
  for (std::size_t i = 0; i < children.size(); ++i) visitDrawn(*children[i], onCanvas, layer, f);
}

}  // namespace host
