#pragma once
// The engine host: owns the scene, the clock, input, resources, the sequences, the random source,
// the preferences store and the frame modules, and runs the frame in the order
// docs/ARCHITECTURE.md gives. One engine exists at a time on a thread; Engine::current() names the
// thread's engine for game code and static helpers, so engines on different threads share no run
// state (the object table is per thread too; the component registry is filled once at start and
// only read after).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/application.h"
#include "host/clock.h"
#include "host/frame_module.h"
#include "host/input.h"
#include "host/random.h"
#include "host/resources.h"
#include "host/run_state.h"
#include "host/scene.h"
#include "host/scene_loader.h"
#include "host/sequence_scheduler.h"

namespace host {

class PrefsStore;
class ParsedFileCache;

enum class RunMode { Windowed, Offscreen, Headless };

struct EngineConfig {
  RunMode mode = RunMode::Headless;
  // A fixed frame time in seconds; none: the measured real frame time (windowed runs).
  std::optional<float> fixedDelta = 1.0f / 30.0f;
  int screenWidth = 1080;
  int screenHeight = 1920;
  SafeAreaInsets safeArea;
  std::uint64_t seed = 0;
  // Folder of prefs.sqlite3 and other saved files; empty keeps the store in memory.
  std::filesystem::path dataDir;
  std::filesystem::path assetRoot = defaultAssetRoot();
  std::vector<FieldOverride> overrides;
  PlatformKind platform = PlatformKind::Desktop;
  std::string systemLanguage = "English";
  // Scene and template files parsed by earlier engines, shared with this one (a balance worker's
  // games); none: this engine parses every file it loads.
  std::shared_ptr<ParsedFileCache> parsedFiles;
};

// Steady-clock time spent in the engine's frames, summed since it started: whole frames, and the
// fixed (physics) steps inside them (a paced window's wait is part of its frame). Benchmarks read it to tell the game's own work from physics.
struct FrameCost {
  std::uint64_t frames = 0;
  double frameSeconds = 0;
  double fixedStepSeconds = 0;
};

class Engine {
 public:
  // Physics runs in fixed steps of this much scaled game time.
  static constexpr float kFixedStep = 0.02f;
  // At most this many fixed steps per frame, so a huge time scale cannot stall the loop.
  static constexpr int kMaxFixedStepsPerFrame = 50;

  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  const EngineConfig& config() const { return config_; }
  Scene& scene() { return scene_; }
  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  Application& app() { return app_; }
  Resources& resources() { return resources_; }
  SequenceScheduler& sequences() { return sequences_; }
  Random& random() { return random_; }
  PrefsStore& prefs() { return *prefs_; }
  // The run state of the renderer and the UI (host/run_state.h).
  RunState& runState() { return runState_; }

  FrameModule& addModule(std::unique_ptr<FrameModule> module);
  template <class T>
  T* findModule() const {
    for (const auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

  // Loads assets/Scenes/NAME.json: nodes that survive scene loads stay, the rest go; creation
  // hooks run. Throws SceneDataError for a broken file or an unused --set override.
  void loadScene(const std::string& name);

  // One frame with the given real frame time (ignored when a fixed step is configured).
  void runFrame(float realSeconds = 0);
  // Frames until quit or `maxFrames`; the application's quit hooks run at the end.
  void run(std::optional<std::uint64_t> maxFrames);

  // Every module's shutdown step, once (the window module writes the screenshot there). Runs all
  // of them, then throws the first error one threw (a ScreenshotError), so the caller can report
  // it; the destructor calls it when nobody did, and logs such an error instead.
  void shutdownModules();

  // Application events, passed to every active component's hooks.
  void notifyFocus(bool focused);
  void notifyBackground(bool paused);
  void notifyQuit();

  // Runs the debug-GUI hook of every active component (called by the renderer, or headless).
  void runDebugGuiHooks();

  const FrameCost& frameCost() const { return frameCost_; }

 private:
  EngineConfig config_;
  // First, so it goes last: the components of the scene and the modules leave its lists as they go.
  RunState runState_;
  // Before the scene, so that it outlives it: components stop their sequences as they go.
  SequenceScheduler sequences_;
  Random random_;
  Scene scene_;
  Clock clock_;
  Input input_;
  Application app_;
  Resources resources_;
  std::unique_ptr<PrefsStore> prefs_;
  std::vector<std::unique_ptr<FrameModule>> modules_;
  // Runs `hook` on each component that has its own `kind` of hook and is active and enabled as
  // the call begins, skipping any that an earlier hook switched off.
  template <class F>
  void forEachComponentWith(FrameHook kind, F&& hook);
  // The same for the rare hooks, on every active and enabled component.
  template <class F>
  void forEachActiveComponent(F&& hook);

  std::vector<Component*> updateList_;
  float fixedAccumulator_ = 0;
  FrameCost frameCost_;
  bool quitNotified_ = false;
  bool modulesShutDown_ = false;
};

}  // namespace host
