// UI toolkit costs on the null host: a frame of the UI test scene with and without building its
// draw list (headless runs build it only when asked), and the memory seven languages of text take.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "host/engine.h"
#include "host/ui/font_library.h"
#include "host/ui/text_face.h"
#include "host/ui/ui_setup.h"

namespace {

struct UiTestScene {
  UiTestScene() : ui((host::registerUiComponents(), host::installUi(engine))) {
    engine.loadScene("UiTest");
    frame();  // first frame: glyphs rasterised, layouts made
  }
  // A frame as a painter would see it: the draw list is built, so texts lay out.
  void frame() {
    engine.runFrame();
    benchmark::DoNotOptimize(ui.drawList().vertices.data());
  }
  host::Engine engine{host::EngineConfig{}};
  host::UiModule& ui;
};

double peakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// A steady frame: nothing changes, so layouts are reused and nothing is rasterised.
void BM_UiTestSceneFrame(benchmark::State& state) {
  UiTestScene scene;
  for (auto _ : state) scene.frame();
  state.counters["vertices"] = static_cast<double>(scene.ui.drawList().vertices.size());
  state.counters["drawCommands"] = static_cast<double>(scene.ui.drawList().commands.size());
}
BENCHMARK(BM_UiTestSceneFrame)->Unit(benchmark::kMicrosecond);

// The draw list alone, the part of a frame that grows with what is on screen.
void BM_UiTestSceneDrawList(benchmark::State& state) {
  UiTestScene scene;
  host::UiDrawList list;
  for (auto _ : state) {
    scene.ui.buildDrawList(scene.engine.scene(), list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
}
BENCHMARK(BM_UiTestSceneDrawList)->Unit(benchmark::kMicrosecond);

// All seven languages on screen in each of the four regional faces (the worst case: a run shows
// one face at a time). Each pass re-lays out every text, which is what a language change costs.
void BM_SevenLanguagesMemory(benchmark::State& state) {
  UiTestScene scene;
  const host::TextFace faces[] = {host::TextFace::Japanese, host::TextFace::Korean, host::TextFace::SimplifiedChinese,
                                  host::TextFace::TraditionalChinese};
  int next = 0;
  for (auto _ : state) {
    host::setTextLanguage(faces[next++ % 4]);
    scene.frame();
  }
  host::setTextLanguage(host::TextFace::Japanese);
  const host::FontLibrary& fonts = scene.ui.fonts();
  state.counters["glyphs"] = static_cast<double>(fonts.cachedGlyphCount());
  state.counters["atlasKiB"] = static_cast<double>(fonts.atlas().bytes()) / 1024.0;
  state.counters["peakRssKiB"] = peakResidentKiB();
}
BENCHMARK(BM_SevenLanguagesMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
