#include "host/render/window_module.h"

#include <chrono>
#include <optional>
#include <cstdlib>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>

#include "host/log.h"
#include "host/render/display_watch.h"
#include "host/render/frame_pacer.h"
#include "host/render/frame_presenter.h"
#include "host/render/frames_in_flight.h"
#include "host/render/gl.h"
#include "host/render/screenshot.h"
#include "host/render/system_locale.h"
#include "host/sdl_input.h"

namespace host {
namespace {

// Mesa's software renderer allocates and frees about a megabyte of bins and vertex data every
// frame. With glibc's default 128 KB trim threshold that memory went back to the kernel at the end
// of each frame and was faulted in again in the next (some 220 page faults a frame, a quarter of the
// frame's main-thread time); a larger threshold keeps it in the heap. Peak memory is unchanged.
void keepFreedFrameMemory() {
#if defined(__GLIBC__)
  constexpr int kTrimThresholdBytes = 16 << 20;
  mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
#endif
}

// No multisampling: on Mesa's software renderer 4x samples doubled the rasteriser's work for the
// play screen (21.7 to 42.7 ms of CPU a frame over its threads) for smoother edges alone.
// `depthBuffer` false: frames are drawn elsewhere (the presenter's framebuffers have their own).
SDL_Window* openWindow(const WindowConfig& config, int width, int height, bool depthBuffer) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      kGlContextKind.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlContextKind.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlContextKind.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBuffer ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depthBuffer ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (config.mode == RunMode::Offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  return SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
}

// Where the render context of a windowed run is current while a presenting thread has the window:
// a hidden window that is never drawn to (the frames go to the presenter's framebuffers). Opened
// after the window, with the same attributes.
SDL_Window* openRenderSurface() {
  return SDL_CreateWindow("render surface", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

// The browser has one thread and composites on its own; offscreen runs have nothing to show.
bool presentsOnAThread(RunMode mode) {
#if defined(__EMSCRIPTEN__)
  (void)mode;
  return false;
#else
  return mode == RunMode::Windowed;
#endif
}

// SDL's video subsystem and the GL library start with the first window of the process and stay
// until it ends. Tests and tools open several windows in one process, and Mesa unloads its
// driver (LLVM included) whenever the last GL library reference goes, only to load it again for
// the next window; kept, it loads once, and its memory stays reachable to the end. The first
// window also picks the video driver, so a process renders either windowed or offscreen.
void startVideo(RunMode mode) {
  static std::optional<RunMode> started;
  if (started) {
    if (*started != mode)
      throw WindowError(std::string("this process already renders ") +
                        (*started == RunMode::Offscreen ? "offscreen" : "in a window"));
    return;
  }
  keepFreedFrameMemory();
  if (mode == RunMode::Offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Mesa's software renderer gives the same pixels on every machine, GPU or none.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  }
  // Touches drive the pointer themselves; mouse events made up from them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw WindowError(std::string("cannot start SDL video (") + SDL_GetError() + ")");
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("cannot load the OpenGL library (" + reason + ")");
  }
  started = mode;
}

}  // namespace

struct WindowModule::State {
  WindowConfig config;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SDL_Window* renderSurface = nullptr;       // with a presenter: where the context is current
  std::unique_ptr<FramePresenter> presenter;  // windowed desktop runs
  std::unique_ptr<DisplayWatch> displayWatch;  // windowed runs
  std::vector<std::function<void(const void*)>> listeners;
  std::vector<std::function<void(Engine&)>> beforePresent;
  SdlInput input;
  int swapInterval = -2;  // what SDL was last asked for; -2: nothing yet
  FramePacer pacer;
  FrameReadBack lastFrame;          // with a screenshot file
  FramesInFlightLimit framesInFlight;  // offscreen runs

  // Vertical sync first; a frame-rate target only counts without it, as on the phones.
  void applyVSync(Engine& engine) {
    const int vSync = engine.clock().vSyncCount();
    if (presenter) {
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

  // The window, a hidden surface for the render context and a presenting thread that has the
  // window. False, with an error line and nothing left open, when the driver will not make or bind
  // the second context.
  bool openPresented(int width, int height) {
    window = openWindow(config, width, height, false);
    renderSurface = window ? openRenderSurface() : nullptr;
    context = renderSurface ? SDL_GL_CreateContext(renderSurface) : nullptr;
    std::string failure = SDL_GetError();
    try {
      if (context) {
        presenter = std::make_unique<FramePresenter>(window, context, renderSurface);
        return true;
      }
    } catch (const WindowError& e) {
      failure = e.what();
    }
    Log::error("frames are shown from the main thread (" + failure + ")");
    closeWindows();
    return false;
  }

  // The window with its context current, swapped on this thread. Throws WindowError.
  void openDirect(int width, int height) {
    window = openWindow(config, width, height, true);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) {
      const std::string reason = SDL_GetError();
      closeWindows();
      throw WindowError(std::string("cannot open an OpenGL 3.3 ") +
                        (config.mode == RunMode::Offscreen ? "offscreen" : "window") + " context (" + reason + ")");
    }
    SDL_GL_MakeCurrent(window, context);
  }

  void closeWindows() {
    presenter.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (renderSurface) SDL_DestroyWindow(renderSurface);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    renderSurface = window = nullptr;
  }
};

WindowModule::WindowModule(Engine& engine, WindowConfig config) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.config = std::move(config);
  startVideo(s.config.mode);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what an earlier window of the process left behind
  const EngineConfig& engineConfig = engine.config();
  const int width = engineConfig.screenWidth, height = engineConfig.screenHeight;
  if (!presentsOnAThread(s.config.mode) || !s.openPresented(width, height)) s.openDirect(width, height);
  if (s.config.mode == RunMode::Windowed) s.displayWatch = std::make_unique<DisplayWatch>(engine, s.window);
  setScreenSizeFromDrawable(engine, s.window);
  if (s.config.languageFromOs) engine.app().setSystemLanguage(systemLanguageFromOs());
  if (s.config.mode == RunMode::Windowed)
    engine.app().setUrlOpener([](const std::string& url) {
      if (SDL_OpenURL(url.c_str()) != 0) Log::error("OpenURL(" + url + "): " + SDL_GetError());
    });
}

WindowModule::~WindowModule() {
  State& s = *state_;
  // The presenter's framebuffers and the offscreen fence belong to the render context.
  SDL_GL_MakeCurrent(s.presenter ? s.renderSurface : s.window, s.context);
  s.framesInFlight.drain();
  s.closeWindows();
}

void WindowModule::pollEvents(Engine& engine) {
  State& s = *state_;
  if (s.displayWatch) s.displayWatch->check();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    for (const auto& listener : s.listeners) listener(&event);
    s.input.handle(engine, s.window, event);
  }
}

void WindowModule::prepareRender(Engine& engine) {
  State& s = *state_;
  if (s.presenter) s.presenter->beginFrame(engine.app().screenWidth(), engine.app().screenHeight());
}

void WindowModule::present(Engine& engine) {
  State& s = *state_;
  for (const auto& pass : s.beforePresent) pass(engine);
  if (!s.config.screenshotFile.empty()) s.lastFrame.read(engine.app().screenWidth(), engine.app().screenHeight());
  const bool paced = s.config.mode == RunMode::Windowed && pacedHere_;
  if (paced) s.applyVSync(engine);
  if (s.presenter) {
    s.presenter->present();
  } else {
    SDL_GL_SwapWindow(s.window);
    if (s.config.mode == RunMode::Offscreen) s.framesInFlight.afterSwap();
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
  if (state_->presenter) state_->presenter->waitUntilShown();
}

SDL_Window* WindowModule::sdlWindow() const { return state_->window; }
void* WindowModule::glContext() const { return state_->context; }

void WindowModule::addEventListener(std::function<void(const void* sdlEvent)> listener) {
  state_->listeners.push_back(std::move(listener));
}

void WindowModule::addBeforePresent(std::function<void(Engine&)> pass) { state_->beforePresent.push_back(std::move(pass)); }

}  // namespace host
