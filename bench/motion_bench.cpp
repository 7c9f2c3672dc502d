// Motion library costs: a path length at the moves' accuracy, and a frame of 1,000 moves at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "game/motion/bezier.h"
#include "game/motion/motion_rules.h"
#include "game/motion/transform_tweens.h"
#include "host/component.h"
#include "host/engine.h"

namespace {

using game::SystemFunc::BenchMark;
using game::SystemFunc::EaseType;

class MotionOwner final : public host::Component {
 public:
  std::string_view typeName() const override { return "MotionOwner"; }
};

// A Speed move measures its path once at start: this is that cost, by number of control points.
void BM_BezierLength100(benchmark::State& state) {
  std::vector<host::Vec3> points;
  for (int i = 0; i < state.range(0); ++i) points.push_back({float(i), float(i % 2) * 2.0f, float(i) * 0.5f});
  for (auto _ : state) benchmark::DoNotOptimize(game::SystemFunc::BezierLength(points, 100));
}
BENCHMARK(BM_BezierLength100)->Arg(2)->Arg(4)->Arg(8);

// 1,000 nodes, each moved along a three-point path by its own sequence, on the null host at 60 fps.
// The moves last far longer than the run, so every frame steps all of them. Items = moves stepped.
void BM_FrameOf1000Moves(benchmark::State& state) {
  host::EngineConfig config;
  config.fixedDelta = 1.0f / 60.0f;
  config.assetRoot = std::filesystem::temp_directory_path();
  host::Engine engine(config);
  host::Scene& scene = engine.scene();
  auto& owner = scene.createNode("Owner").addComponent<MotionOwner>();
  engine.runFrame();
  for (int i = 0; i < 1000; ++i) {
    host::Node& node = scene.createNode("Piece");
    owner.start(game::SystemFunc::MovePosition(&node, BenchMark::Time, 1.0e6f, EaseType::EaseInOut,
                                               {{float(i), 5.0f, 0.0f}, {float(i), 0.0f, 10.0f}}));
  }
  for (auto _ : state) engine.runFrame();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Moves);

}  // namespace
