#pragma once
// A headless engine with a pointer the test drives frame by frame, an InputSetting, and a probe
// that reads the gestures from a sequence (after the frame updates, as game code does).

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/input/input_setting.h"
#include "host/component.h"
#include "host/engine.h"
#include "host/frame_module.h"
#include "test_support.h"

namespace input_test {

// Feeds the next frame's pointer events in step 1 of that frame.
class TestPointer final : public host::FrameModule {
 public:
  void down(host::Vec2 at) { pending_.push_back([at](host::Input& in) { in.press(at); }); }
  void move(host::Vec2 to) { pending_.push_back([to](host::Input& in) { in.move(to); }); }
  void up() { pending_.push_back([](host::Input& in) { in.release(); }); }
  void pollEvents(host::Engine& engine) override {
    for (const auto& event : pending_) event(engine.input());
    pending_.clear();
  }

 private:
  std::vector<std::function<void(host::Input&)>> pending_;
};

class Owner final : public host::Component {
 public:
  std::string_view typeName() const override { return "Owner"; }
};

struct InputFixture {
  explicit InputFixture(float dt) : host(dt) {}

  // Samples `read` in step 5 of every frame from now on, starting with the next frame.
  template <class T>
  void probe(std::function<T()> read, std::vector<T>* out) {
    owner.start([](std::function<T()> read, std::vector<T>* out) -> host::Sequence {
      for (;;) {
        co_yield host::nextFrame;
        out->push_back(read());
      }
    }(std::move(read), out));
  }
  void frame() { host.engine.runFrame(); }
  host::Scene& scene() { return host.engine.scene(); }

  test::HeadlessEngine host;
  TestPointer& pointer = static_cast<TestPointer&>(host.engine.addModule(std::make_unique<TestPointer>()));
  game::InputSetting& input = scene().createNode("Input").addComponent<game::InputSetting>();
  Owner& owner = scene().createNode("Owner").addComponent<Owner>();
};

}  // namespace input_test
