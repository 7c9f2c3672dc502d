// Physics: the cost of one fixed step (node sync, Bullet step, write-back) with N bodies awake,
// and of a ray cast among 100 colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "host/engine.h"
#include "host/physics/colliders.h"
#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"

namespace {

host::EngineConfig benchConfig() {
  host::EngineConfig config;
  config.fixedDelta = host::Engine::kFixedStep;
  return config;
}

void addGround(host::Scene& scene) {
  host::Node& ground = scene.createNode("Ground");
  ground.setPosition({0, -0.5f, 0});
  ground.addComponent<host::BoxCollider>().setSize({200, 1, 200});
}

// Boxes in a grid of columns, one layer per 100, dropped together: they fall, land on the ground
// and on each other. Every simulated second they are put back, so none ever sleeps.
void BM_PhysicsStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  host::Engine engine(benchConfig());
  host::Physics& physics = host::Physics::install(engine);
  addGround(engine.scene());
  struct Dropped {
    host::Node* node;
    host::Rigidbody* body;
    host::Vec3 start;
  };
  std::vector<Dropped> bodies;
  const int side = std::min(count, 10);
  for (int i = 0; i < count; ++i) {
    host::Node& n = engine.scene().createNode("Box");
    const host::Vec3 start{(i % side) * 0.6f, 0.5f + (i / 100) * 0.6f, ((i / side) % 10) * 0.6f};
    n.setPosition(start);
    n.addComponent<host::BoxCollider>().setSize({0.4f, 0.4f, 0.4f});
    bodies.push_back({&n, &n.addComponent<host::Rigidbody>(), start});
  }
  int steps = 0, sleeping = 0;
  for (auto _ : state) {
    physics.fixedStep(engine, host::Engine::kFixedStep);
    if (++steps % 50 == 0) {
      state.PauseTiming();
      for (const Dropped& d : bodies) {
        sleeping += d.body->isSleeping();
        d.node->setPosition(d.start);
        d.node->setRotation(host::Quat{1, 0, 0, 0});
        d.body->setVelocity({0, 0, 0});
        d.body->setAngularVelocity({0, 0, 0});
      }
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = count;
  state.counters["sleepingSeen"] = sleeping;
}
BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 100 static boxes on a 10 x 10 grid; rays straight down from above, from points spread over the
// grid, so most strike a box and some fall between boxes.
void BM_PhysicsRaycast(benchmark::State& state) {
  const bool fromInside = state.range(0) != 0;
  host::Engine engine(benchConfig());
  host::Physics& physics = host::Physics::install(engine);
  for (int i = 0; i < 100; ++i) {
    host::Node& n = engine.scene().createNode("Crate");
    n.setPosition({(i % 10) * 1.0f, 0, (i / 10) * 1.0f});
    n.addComponent<host::BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
  }
  addGround(engine.scene());
  std::vector<host::Vec3> origins;
  for (int i = 0; i < 97; ++i)  // 97 points, prime, so they walk the grid unevenly
    origins.push_back({std::fmod(i * 3.7f, 10.0f) - 0.5f, fromInside ? 0.1f : 5.0f, std::fmod(i * 6.1f, 10.0f) - 0.5f});
  std::size_t next = 0, hits = 0;
  for (auto _ : state) {
    const auto hit = physics.raycast(origins[next], {0, -1, 0});
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
    next = (next + 1) % origins.size();
  }
  state.counters["hitRate"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
}
BENCHMARK(BM_PhysicsRaycast)->ArgName("fromInside")->Arg(0)->Arg(1);

}  // namespace
