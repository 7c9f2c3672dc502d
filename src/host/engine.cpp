#include "host/engine.h"

#include <cassert>
#include <chrono>
#include <exception>

#include "host/component.h"
#include "host/log.h"
#include "host/parsed_file_cache.h"
#include "host/prefs_store.h"
#include "host/regular_file.h"
#include "host/scene_data_error.h"

namespace host {
namespace {
thread_local Engine* g_engine = nullptr;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), resources_(scene_, config_.assetRoot, config_.parsedFiles) {
  assert(!g_engine && "one engine at a time on a thread");
  g_engine = this;
  app_.setPlatform(config_.platform);
  app_.setSystemLanguage(config_.systemLanguage);
  app_.setScreenSize(config_.screenWidth, config_.screenHeight);
  app_.setSafeAreaInsets(config_.safeArea);
  prefs_ = std::make_unique<PrefsStore>(config_.dataDir);
}

Engine::~Engine() {
  try {
    shutdownModules();
  } catch (const std::exception& e) {
    Log::error(e.what());
  }
  // Sequences go before the components and nodes their coroutines refer to.
  sequences_.clear();
  scene_.clear();
  modules_.clear();
  g_engine = nullptr;
}

Engine& Engine::current() {
  assert(g_engine);
  return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

FrameModule& Engine::addModule(std::unique_ptr<FrameModule> module) {
  modules_.push_back(std::move(module));
  return *modules_.back();
}

void Engine::loadScene(const std::string& name) {
  const std::string file = "assets/Scenes/" + name + ".json";
  const std::filesystem::path real = config_.assetRoot / "Scenes" / (name + ".json");
  const auto load = [&] {
    std::string text;
    try {
      text = readRegularFile(real, kMaxSceneFileBytes);
    } catch (const FileReadError& e) {
      if (e.kind() == FileReadError::Kind::Missing) throw SceneDataError(file, "", "missing scene file (no file " + real.string() + ")");
      throw SceneDataError(file, "", "cannot read " + real.string() + ": " + e.what());
    }
    return parseJsonText(text, file);
  };
  const std::shared_ptr<const nlohmann::json> parsed =
      config_.parsedFiles ? config_.parsedFiles->get(real, load) : std::make_shared<const nlohmann::json>(load());
  const nlohmann::json& data = *parsed;

  std::vector<Node*> leaving;
  for (Node* root : scene_.roots())
    if (!root->survivesSceneLoad()) leaving.push_back(root);
  for (Node* root : leaving) scene_.destroy(*root);
  scene_.flushDestroyed();

  SceneLoader loader(scene_, [this](const std::string& p, const std::string& from) -> const nlohmann::json& {
    return resources_.templateData(p, from);
  }, &config_.overrides);
  std::vector<Node*> roots;
  {
    Scene::BuildScope building(scene_);
    roots = loader.buildScene(data, file);
  }
  for (const FieldOverride& o : config_.overrides)
    if (!o.used)
      throw FieldOverrideError(o.type + "." + o.field, "no component of type " + o.type + " with that field in " + file);
  for (Node* root : roots) scene_.awaken(*root);
}

namespace {
using SteadyClock = std::chrono::steady_clock;
double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}
}  // namespace

template <class F>
void Engine::forEachComponentWith(FrameHook kind, F&& hook) {
  updateList_ = scene_.componentsWith(kind);
  const std::uint64_t collected = scene_.hookListVersion();
  for (Component* c : updateList_)
    // While nothing has changed, everything collected is still active: no walk up the parents.
    if (scene_.hookListVersion() == collected || c->isActiveAndEnabled()) hook(*c);
}

template <class F>
void Engine::forEachActiveComponent(F&& hook) {
  for (Component* c : scene_.activeComponents())
    if (c->isActiveAndEnabled()) hook(*c);
}

void Engine::runFrame(float realSeconds) {
  const auto frameStart = SteadyClock::now();
  SequenceScheduler& scheduler = sequences_;
  Log::setFrame(clock_.frameCount());

  // 1. Platform events, and another try of a store that waits for its file.
  input_.beginFrame();
  for (auto& m : modules_) m->pollEvents(*this);
  prefs_->poll();

  // 2. Clock.
  const bool fixed = config_.fixedDelta.has_value();
  clock_.advance(fixed ? *config_.fixedDelta : realSeconds, fixed);
  scheduler.beginFrame(clock_.frameCount(), clock_.timeExact());

  // 3. Physics in fixed steps of scaled time.
  fixedAccumulator_ += clock_.deltaTime();
  const auto fixedStart = SteadyClock::now();
  for (int steps = 0; fixedAccumulator_ >= kFixedStep; ++steps) {
    if (steps == kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // drop what cannot be caught up with
      break;
    }
    for (auto& m : modules_) m->fixedStep(*this, kFixedStep);
    fixedAccumulator_ -= kFixedStep;
  }
  frameCost_.fixedStepSeconds += secondsSince(fixedStart);

  // 4. First-frame hooks, the UI event system, then the frame updates.
  scene_.runFirstFrameHooks();
  for (auto& m : modules_) m->beforeUpdates(*this);
  forEachComponentWith(kUpdateHook, [](Component& c) { c.onUpdate(); });

  // 5. Sequences and delayed calls whose wait is over.
  scheduler.runDue();

  // 6. After-frame updates.
  forEachComponentWith(kLateUpdateHook, [](Component& c) { c.onLateUpdate(); });

  // 7. Destruction asked for during the frame.
  scene_.flushDestroyed();

  // 8. Rendering and the debug GUI; 9. present.
  for (auto& m : modules_) m->prepareRender(*this);
  for (auto& m : modules_) m->render(*this);
  for (auto& m : modules_) m->present(*this);
  frameCost_.frameSeconds += secondsSince(frameStart);
  ++frameCost_.frames;
}

void Engine::run(std::optional<std::uint64_t> maxFrames) {
  auto last = SteadyClock::now();
  while (!app_.quitRequested() && (!maxFrames || clock_.frameCount() < *maxFrames)) {
    const auto now = SteadyClock::now();
    runFrame(std::chrono::duration<float>(now - last).count());
    last = now;
  }
  notifyQuit();
}

void Engine::shutdownModules() {
  if (modulesShutDown_) return;
  modulesShutDown_ = true;
  std::exception_ptr first;
  for (auto& m : modules_) {
    try {
      m->shutdown(*this);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void Engine::notifyFocus(bool focused) {
  forEachActiveComponent([&](Component& c) { c.onFocus(focused); });
}

void Engine::notifyBackground(bool paused) {
  forEachActiveComponent([&](Component& c) { c.onBackground(paused); });
}

void Engine::notifyQuit() {
  if (quitNotified_) return;
  quitNotified_ = true;
  forEachActiveComponent([&](Component& c) { c.onQuit(); });
}

void Engine::runDebugGuiHooks() {
  forEachComponentWith(kDebugGuiHook, [](Component& c) { c.onDebugGui(); });
}

}  // namespace host
