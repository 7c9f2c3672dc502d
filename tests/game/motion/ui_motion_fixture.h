#pragma once
// The UI fixture (a 1080 x 1920 canvas at scale 1) with an owner for sequences, the log captured
// and one frame already run, so a sequence started by a test reads a frame's delta time in its
// first step. The fixture's step is 0.1 s of real time; `timeScale` sets the scaled step.

#include "host/log.h"
#include "motion_fixture.h"
#include "host/ui/ui_fixture.h"

namespace motion_test {

struct UiMotionFixture {
  explicit UiMotionFixture(float timeScale = 1.0f) {
    host::Log::setEnabled(true);
    ui.engine().clock().setTimeScale(timeScale);
    ui.engine().runFrame();
  }
  ~UiMotionFixture() { host::Log::setEnabled(false); }

  void frame() { ui.engine().runFrame(); }
  // A 200 x 100 UI node at the canvas centre, or under `parent`.
  host::Node& uiNode(const char* name, host::Node* parent = nullptr) {
    return ui.rect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, parent).node();
  }

  test::UiFixture ui;
  host::LogCapture log;
  Owner& owner = ui.engine().scene().createNode("Owner").addComponent<Owner>();
};

}  // namespace motion_test
