// Rendering costs: a frame of the reference scene and of the game's play screen at 540 x 960
// offscreen (Mesa's software renderer, so this measures the CPU doing the GPU's work too), and the
// particle simulation alone.

#include <benchmark/benchmark.h>

#include "app/command_line.h"
#include "app/session.h"
#include "host/node.h"
#include "host/render/particle_system.h"
#include "host/render/render_module.h"
#include "temp_dir.h"

namespace {

void BM_ReferenceSceneFrameOffscreen(benchmark::State& state) {
  // Looping bursts keep about 170 particles alive, as a busy effect would.
  app::Session session(app::parseCommandLine({"--offscreen", "--scene", "RenderTest", "--screen", "540x960", "--dt",
                                              "0.0333333", "--set", "ParticleSystem.looping=true"}));
  for (int i = 0; i < 90; ++i) session.engine().runFrame();  // into the steady state
  for (auto _ : state) session.engine().runFrame();
}
// Wall time: the software renderer's threads draw while the main thread builds the next frame.
BENCHMARK(BM_ReferenceSceneFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's play screen (the Main scene with the built-in player) in the middle of level 1: the
// conveyor full of pieces, the chef, the UI. A fixed frame count keeps every measured frame in play
// (level 1 is cleared after about 870 frames at this step), so the figure is the same run to run.
void BM_PlayScreenFrameOffscreen(benchmark::State& state) {
  constexpr int kWarmUpFrames = 150;  // five seconds of play: the belt is full and pieces are thrown
  const test::TempDir data;  // a fresh record: every run starts at level 1
  app::Session session(app::parseCommandLine({"--offscreen", "--autoplay", "--screen", "540x960", "--dt", "0.0333333",
                                              "--seed", "3", "--data-dir", data.path().string()}));
  for (int i = 0; i < kWarmUpFrames; ++i) session.engine().runFrame();
  const host::RenderModule& renderer = *session.engine().findModule<host::RenderModule>();
  double drawCalls = 0, drawn = 0, culled = 0, triangles = 0;
  for (auto _ : state) {
    session.engine().runFrame();
    drawCalls += renderer.meshStats().drawCalls;
    drawn += renderer.meshStats().drawn;
    culled += renderer.meshStats().culled;
    triangles += renderer.meshStats().triangles;
  }
  // Per frame: mesh draw calls, and the renderers they drew and left out as off screen.
  state.counters["meshDrawCalls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
  state.counters["meshesDrawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
  state.counters["meshesCulled"] = benchmark::Counter(culled, benchmark::Counter::kAvgIterations);
  state.counters["meshTriangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayScreenFrameOffscreen)->Iterations(450)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParticleSimulation(benchmark::State& state) {
  host::EngineConfig config;
  host::Engine engine(config);
  auto& system = engine.scene().createNode("Effect").addComponent<host::ParticleSystem>();
  host::ParticleSettings& s = system.settings();
  s.maxParticles = static_cast<int>(state.range(0));
  s.rateOverTime = static_cast<float>(state.range(0));  // one second of lifetime: the cap stays full
  s.startLifetime = {1, 1};
  s.gravity = {0, -9.81f, 0};
  s.simulationSpace = host::ParticleSettings::Space::World;
  for (int i = 0; i < 60; ++i) system.simulate(1.0f / 60);
  for (auto _ : state) system.simulate(1.0f / 60);
  state.counters["particles"] = static_cast<double>(system.particleCount());
}
BENCHMARK(BM_ParticleSimulation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
