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
#include "host/render/gl.h"
#include "host/render/screenshot.h"
#include "host/render/system_locale.h"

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
  SDL_FingerID primaryFinger = 0;
  bool fingerDown = false;
  int swapInterval = -2;  // what SDL was last asked for; -2: nothing yet
  FramePacer pacer;
  std::vector<std::uint8_t> lastFrame;  // RGBA, bottom row first
  int lastFrameWidth = 0, lastFrameHeight = 0;
  GLsync previousFrameDone = nullptr;   // offscreen: signalled when the last frame is fully drawn

  // Drawable pixels per window point: 1 on ordinary screens, 2 on most high-DPI ones.
  Vec2 pixelsPerPoint() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    return {ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f,
            wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f};
  }

  void updateScreenSize(Engine& engine) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w > 0 && h > 0) engine.app().setScreenSize(w, h);
  }

  // A window point (origin top left, y down) as a screen pixel (origin bottom left, y up).
  Vec2 pointerPixels(Engine& engine, float x, float y) const {
    const Vec2 scale = pixelsPerPoint();
    return {x * scale.x, static_cast<float>(engine.app().screenHeight()) - y * scale.y};
  }

  void handle(Engine& engine, const SDL_Event& e) {
    Input& input = engine.input();
    const float height = static_cast<float>(engine.app().screenHeight());
    switch (e.type) {
      case SDL_QUIT:
        engine.app().quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          input.press(pointerPixels(engine, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) input.release();
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.move(pointerPixels(engine, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      // Touch positions are fractions of the window; only the first finger down drives the pointer.
      case SDL_FINGERDOWN:
        if (!fingerDown) {
          fingerDown = true;
          primaryFinger = e.tfinger.fingerId;
          input.press({e.tfinger.x * static_cast<float>(engine.app().screenWidth()), (1.0f - e.tfinger.y) * height});
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown && e.tfinger.fingerId == primaryFinger)
          input.move({e.tfinger.x * static_cast<float>(engine.app().screenWidth()), (1.0f - e.tfinger.y) * height});
        break;
      case SDL_FINGERUP:
        if (fingerDown && e.tfinger.fingerId == primaryFinger) {
          fingerDown = false;
          input.release();
        }
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) input.pressBack();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.notifyFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.notifyFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreenSize(engine);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        engine.notifyBackground(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        engine.notifyBackground(false);
        break;
      default:
        break;
    }
  }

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

  // The offscreen surface is a pbuffer, whose swap is a no-op and flushes nothing: unbounded, the
  // software renderer would queue every frame's work and memory (about 2 MB a frame of the game).
  // Instead of finishing each frame, this hands the frame to the renderer's threads and waits for
  // the one before it: one frame is drawn while the next is built, and no more queue up.
  void limitFramesInFlight() {
    GLsync thisFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    waitForPreviousFrame();
    previousFrameDone = thisFrameDone;
  }

  void waitForPreviousFrame() {
    if (!previousFrameDone) return;
    waitForAndDelete(previousFrameDone);
    previousFrameDone = nullptr;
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

  void readBackFrame(Engine& engine) {
    const int w = engine.app().screenWidth(), h = engine.app().screenHeight();
    lastFrame.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, lastFrame.data());
    lastFrameWidth = w;
    lastFrameHeight = h;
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
  s.updateScreenSize(engine);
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
  if (s.previousFrameDone) s.waitForPreviousFrame();
  s.closeWindows();
}

void WindowModule::pollEvents(Engine& engine) {
  State& s = *state_;
  if (s.displayWatch) s.displayWatch->check();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    for (const auto& listener : s.listeners) listener(&event);
    s.handle(engine, event);
  }
}

void WindowModule::prepareRender(Engine& engine) {
  State& s = *state_;
  if (s.presenter) s.presenter->beginFrame(engine.app().screenWidth(), engine.app().screenHeight());
}

void WindowModule::present(Engine& engine) {
  State& s = *state_;
  for (const auto& pass : s.beforePresent) pass(engine);
  if (!s.config.screenshotFile.empty()) s.readBackFrame(engine);
  const bool paced = s.config.mode == RunMode::Windowed && pacedHere_;
  if (paced) s.applyVSync(engine);
  if (s.presenter) {
    s.presenter->present();
  } else {
    SDL_GL_SwapWindow(s.window);
    if (s.config.mode == RunMode::Offscreen) s.limitFramesInFlight();
  }
  if (paced) s.waitForFrameTime(engine);
}

void WindowModule::shutdown(Engine&) {
  State& s = *state_;
  if (s.config.screenshotFile.empty()) return;
  if (s.lastFrame.empty()) {
    Log::error("screenshot: no frame was rendered, \"" + s.config.screenshotFile.string() + "\" not written");
    return;
  }
  writePngBottomUp(s.config.screenshotFile, s.lastFrameWidth, s.lastFrameHeight, s.lastFrame);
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
