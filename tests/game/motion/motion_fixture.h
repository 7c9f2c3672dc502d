#pragma once
// A headless engine on a steady step with an owner for sequences and the log captured.

#include <gtest/gtest.h>

#include <string_view>

#include "host/component.h"
#include "host/log.h"
#include "test_support.h"

namespace motion_test {

class Owner final : public host::Component {
 public:
  std::string_view typeName() const override { return "Owner"; }
};

// Runs one frame before the test body, so that a sequence started by the test reads that frame's
// delta time in its first step, as one started from a frame update would.
struct MotionFixture {
  explicit MotionFixture(float dt = 0.1f) : host(dt) {
    host::Log::setEnabled(true);
    host.engine.runFrame();
  }
  ~MotionFixture() { host::Log::setEnabled(false); }

  host::Scene& scene() { return host.engine.scene(); }
  host::Node& node(const char* name, host::Node* parent = nullptr) { return scene().createNode(name, parent); }
  void frame() { host.engine.runFrame(); }

  test::HeadlessEngine host;
  host::LogCapture log;
  Owner& owner = scene().createNode("Owner").addComponent<Owner>();
};

}  // namespace motion_test
