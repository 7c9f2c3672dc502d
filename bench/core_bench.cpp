// Host core costs: sequence stepping and a frame of a 1,000-node scene on the null host.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "host/component.h"
#include "host/engine.h"

namespace {

class Spinner final : public host::Component {
 public:
  std::string_view typeName() const override { return "Spinner"; }
  void onUpdate() override {
    node().setLocalEulerAngles({0, angle_, 0});
    angle_ += 1.0f;
  }

 private:
  float angle_ = 0;
};

host::EngineConfig nullHost() {
  host::EngineConfig c;
  c.fixedDelta = 1.0f / 60.0f;
  c.assetRoot = std::filesystem::temp_directory_path();
  return c;
}

host::Sequence ticker(int* counter) {
  for (;;) {
    ++*counter;
    co_yield host::nextFrame;
  }
}

// Items per second = sequence steps per second.
void BM_SequenceStepsWith1000Live(benchmark::State& state) {
  host::Engine engine(nullHost());
  auto& owner = engine.scene().createNode("Owner").addComponent<Spinner>();
  int steps = 0;
  for (int i = 0; i < 1000; ++i) owner.start(ticker(&steps));
  for (auto _ : state) engine.runFrame();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SequenceStepsWith1000Live);

// 1,000 nodes in a tree of depth 3 (10 x 10 x 10), each with a component that turns it every frame.
void BM_FrameOf1000NodeScene(benchmark::State& state) {
  host::Engine engine(nullHost());
  host::Scene& scene = engine.scene();
  for (int a = 0; a < 10; ++a) {
    host::Node& top = scene.createNode("A");
    for (int b = 0; b < 10; ++b) {
      host::Node& mid = scene.createNode("B", &top);
      for (int c = 0; c < 9; ++c) scene.createNode("C", &mid).addComponent<Spinner>();
      mid.addComponent<Spinner>();
    }
    top.addComponent<Spinner>();
  }
  for (auto _ : state) engine.runFrame();
  state.counters["nodes"] = static_cast<double>(scene.nodeCount());
}
BENCHMARK(BM_FrameOf1000NodeScene);

}  // namespace
