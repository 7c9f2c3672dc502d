#pragma once
// A headless engine with the UI toolkit installed and a canvas root covering a 1080 x 1920
// screen at scale 1 (reference resolution 1080 x 1920, match width). A pointer script, when
// given, is installed before the UI as the session does, so "down @Path" finds UI nodes.

#include <string>

#include "host/node.h"
#include "host/pointer_script.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/ui_rect.h"
#include "host/ui/ui_setup.h"
#include "test_support.h"

namespace test {

struct UiFixture {
  explicit UiFixture(const std::string& pointerScript = {}) : ui(install(headless.engine, pointerScript)) {
    host::registerUiComponents();
    root = &engine().scene().createNode("Canvas");
    root->addComponent<host::CanvasScaler>();
    root->addComponent<host::Canvas>().applyScreen();
  }
  host::Engine& engine() { return headless.engine; }

  static host::UiModule& install(host::Engine& engine, const std::string& pointerScript) {
    if (!pointerScript.empty())
      engine.addModule(std::make_unique<host::PointerScriptPlayer>(host::parsePointerScript(pointerScript, "test"), "test"));
    return host::installUi(engine);
  }

  // A child of `parent` (the canvas root by default) with a UI rectangle.
  host::UiRect& rect(const std::string& name, host::Vec2 anchorMin, host::Vec2 anchorMax, host::Vec2 pivot,
                     host::Vec2 anchoredPosition, host::Vec2 sizeDelta, host::Node* parent = nullptr) {
    host::Node& n = engine().scene().createNode(name, parent ? parent : root);
    auto& r = n.addComponent<host::UiRect>();
    r.setAnchorMin(anchorMin);
    r.setAnchorMax(anchorMax);
    r.setPivot(pivot);
    r.setSizeDelta(sizeDelta);
    r.setAnchoredPosition(anchoredPosition);
    return r;
  }

  HeadlessEngine headless;
  host::UiModule& ui;
  host::Node* root = nullptr;
};

}  // namespace test
