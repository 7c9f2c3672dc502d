#include "host/render/window_module.h"

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>

#include "host/log.h"
#include "host/render/display_watch.h"
#include "host/render/frame_pacer.h"
#include "host/render/frame_presenter.h"
#include "host/render/frames_in_flight.h"
#include "host/render/gl_window.h"
#include "host/render/screenshot.h"
#include "host/render/system_locale.h"
#include "host/render/url_opener.h"
#include "host/sdl_input.h"

namespace host {

struct WindowModule::State {
  WindowConfig config;
  std::unique_ptr<GlWindow> gl;
  std::unique_ptr<DisplayWatch> displayWatch;  // windowed runs
  std::vector<std::function<void(const void*)>> listeners;
  std::vector<std::function<void(Engine&)>> beforePresent;
  SdlInput input;
  int swapInterval = -2;  // what SDL was last asked for; -2: nothing yet
  FramePacer pacer;
  FrameReadBack lastFrame;          // with a screenshot file
  FramesInFlightLimit framesInFlight;  // offscreen runs

  // A windowed run swaps its frames on this thread until they need the presenting thread: its
  // second context, two frame-sized colour buffers and depth-stencil cost some 11 MiB and a
  // tenth of the start-up, and a frame that makes its time gains nothing from it. It starts
  // between two frames; the frame after is its first, so no frame is lost or shown twice.
  std::chrono::steady_clock::time_point frameStart;  // of the frame being made, at its events
  int framesSwappedDirectly = 0;
  int framesOverTimeInARow = 0;
  bool presenterWanted = false;

  // After a direct swap of a windowed run. Runs not paced to a frame rate (unpaced, or paced by
  // vertical sync, where the swap itself waits) want the presenter from their second frame on;
  // those paced to a frame rate once kFramesOverTime frames in a row (not a one-off hitch: a
  // screen that got heavier) took longer than a frame's time. The first frame, which compiles the
  // programs, does not count.
  void noteDirectSwap(Engine& engine) {
    constexpr int kFramesOverTime = 3;
    ++framesSwappedDirectly;
    const int frameRate = engine.clock().targetFrameRate();
    if (engine.clock().vSyncCount() > 0 || frameRate <= 0) {
      presenterWanted = true;
      return;
    }
    if (framesSwappedDirectly == 1) return;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
    framesOverTimeInARow = took > 1.0 / frameRate ? framesOverTimeInARow + 1 : 0;
    if (framesOverTimeInARow >= kFramesOverTime) presenterWanted = true;
  }

  // Vertical sync first; a frame-rate target only counts without it, as on the phones.
  void applyVSync(Engine& engine) {
    const int vSync = engine.clock().vSyncCount();
    if (FramePresenter* presenter = gl->presenter()) {
      presenter->setSwapInterval(vSync);
    } else if (vSync != swapInterval) {
      swapInterval = vSync;
      if (SDL_GL_SetSwapInterval(vSync) != 0 && vSync > 1) SDL_GL_SetSwapInterval(1);
    }
  }

  void waitForFrameTime(Engine& engine) {
    if (engine.clock().vSyncCount() > 0) return;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double wait = pacer.waitBefore(now, engine.clock().targetFrameRate());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
};

WindowModule::WindowModule(Engine& engine, WindowConfig config) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.config = std::move(config);
  const EngineConfig& engineConfig = engine.config();
  s.gl = std::make_unique<GlWindow>(s.config.mode, s.config.title, engineConfig.screenWidth, engineConfig.screenHeight);
  if (s.config.mode == RunMode::Windowed) s.displayWatch = std::make_unique<DisplayWatch>(engine, s.gl->window());
  setScreenSizeFromDrawable(engine, s.gl->window());
  if (s.config.languageFromOs) engine.app().setSystemLanguage(systemLanguageFromOs());
  if (s.config.mode == RunMode::Windowed) engine.app().setUrlOpener(openUrlWithSystem);
}

WindowModule::~WindowModule() {
  State& s = *state_;
  // The presenter's framebuffers and the offscreen fence belong to the render context.
  s.gl->makeRenderContextCurrent();
  s.framesInFlight.drain();
  s.gl.reset();
}

void WindowModule::pollEvents(Engine& engine) {
  State& s = *state_;
  s.frameStart = std::chrono::steady_clock::now();
  if (s.displayWatch) s.displayWatch->check();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    for (const auto& listener : s.listeners) listener(&event);
    s.input.handle(engine, s.gl->window(), event);
  }
}

void WindowModule::prepareRender(Engine& engine) {
  State& s = *state_;
  s.gl->reclaimContext();
  if (std::exchange(s.presenterWanted, false)) s.gl->startPresenting();
  if (FramePresenter* presenter = s.gl->presenter())
    presenter->beginFrame(engine.app().screenWidth(), engine.app().screenHeight());
}

void WindowModule::present(Engine& engine) {
  State& s = *state_;
  for (const auto& pass : s.beforePresent) pass(engine);
  if (!s.config.screenshotFile.empty())
    s.lastFrame.read(engine.app().screenWidth(), engine.app().screenHeight(), framesTopDown());
  const bool paced = s.config.mode == RunMode::Windowed && pacedHere_;
  if (paced) s.applyVSync(engine);
  if (FramePresenter* presenter = s.gl->presenter()) {
    presenter->present();
  } else {
    SDL_GL_SwapWindow(s.gl->window());
    if (s.config.mode == RunMode::Offscreen) s.framesInFlight.afterSwap();
    if (paced) s.noteDirectSwap(engine);
  }
  if (paced) s.waitForFrameTime(engine);
}

void WindowModule::shutdown(Engine&) {
  State& s = *state_;
  if (s.config.screenshotFile.empty()) return;
  if (s.lastFrame.rgba.empty()) {
    Log::error("screenshot: no frame was rendered, \"" + s.config.screenshotFile.string() + "\" not written");
    return;
  }
  writePngBottomUp(s.config.screenshotFile, s.lastFrame.width, s.lastFrame.height, s.lastFrame.rgba);
}

void WindowModule::waitUntilShown() {
  if (FramePresenter* presenter = state_->gl->presenter()) presenter->waitUntilShown();
}

bool WindowModule::framesTopDown() const {
  const FramePresenter* presenter = state_->gl->presenter();
  return presenter && presenter->framesTopDown();
}

void WindowModule::lendContext(std::function<void()> work) { state_->gl->lendContext(std::move(work)); }
void WindowModule::reclaimContext() { state_->gl->reclaimContext(); }

SDL_Window* WindowModule::sdlWindow() const { return state_->gl->window(); }
void* WindowModule::glContext() const { return state_->gl->context(); }

void WindowModule::addEventListener(std::function<void(const void* sdlEvent)> listener) {
  state_->listeners.push_back(std::move(listener));
}

void WindowModule::addBeforePresent(std::function<void(Engine&)> pass) { state_->beforePresent.push_back(std::move(pass)); }

}  // namespace host
