#include "host/render/gl_window.h"

#include <cstdlib>
#include <optional>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>

#include "host/log.h"
#include "host/process_exit.h"
#include "host/render/frame_presenter.h"
#include "host/render/gl.h"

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

// No multisampling: on Mesa's software renderer 4x samples doubled the rasteriser's work for the
// play screen (21.7 to 42.7 ms of CPU a frame over its threads) for smoother edges alone.
SDL_Window* openWindow(RunMode mode, const std::string& title, int width, int height) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      kGlContextKind.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlContextKind.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlContextKind.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (mode == RunMode::Offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
}

// Where the render context of a windowed run is current once a presenting thread has the window:
// a hidden window that is never drawn to (the frames go to the presenter's framebuffers), with the
// window's attributes, so that the context made for the window can be current on it.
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

// The presenters of windows kept to the end of the process (host/process_exit.h), still running:
// held here, never destroyed, so that a leak check sees them reachable. Their windows and contexts
// are SDL's, reachable from its own lists.
std::vector<std::unique_ptr<FramePresenter>>& presentersKeptToProcessEnd() {
  static auto* kept = new std::vector<std::unique_ptr<FramePresenter>>;
  return *kept;
}

}  // namespace

GlWindow::GlWindow(RunMode mode, const std::string& title, int width, int height)
    : mayPresentOnAThread_(presentsOnAThread(mode)) {
  startVideo(mode);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what an earlier window of the process left behind
  openDirect(mode, title, width, height);
}

GlWindow::~GlWindow() {
  reclaimContext();
  if (systemResourcesKeptToProcessEnd())
    keepToProcessEnd();
  else
    close();
}

SDL_Window* GlWindow::renderDrawable() const { return presenter_ ? renderSurface_ : window_; }

void GlWindow::makeRenderContextCurrent() {
  if (contextLoan_.joinable()) contextLoan_.join();
  SDL_GL_MakeCurrent(renderDrawable(), context_);
}

void GlWindow::lendContext(std::function<void()> work) {
  reclaimContext();
#if defined(__EMSCRIPTEN__)
  work();
#else
  SDL_GL_MakeCurrent(renderDrawable(), nullptr);
  contextLoan_ = std::thread([this, drawable = renderDrawable(), work = std::move(work)] {
    SDL_GL_MakeCurrent(drawable, context_);
    work();
    SDL_GL_MakeCurrent(drawable, nullptr);
  });
#endif
}

void GlWindow::reclaimContext() {
  if (!contextLoan_.joinable()) return;
  makeRenderContextCurrent();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

bool GlWindow::startPresenting() {
  reclaimContext();
  if (presenter_) return true;
  if (!mayPresentOnAThread_) return false;
  mayPresentOnAThread_ = false;  // tried once: a driver that refused keeps refusing
  renderSurface_ = openRenderSurface();
  std::string failure = SDL_GetError();
  if (renderSurface_ && SDL_GL_MakeCurrent(renderSurface_, context_) == 0) {
    try {
      presenter_ = std::make_unique<FramePresenter>(window_, context_, renderSurface_);
      return true;
    } catch (const WindowError& e) {
      failure = e.what();
    }
  } else if (renderSurface_) {
    failure = SDL_GetError();
  }
  Log::error("frames are shown from the main thread (" + failure + ")");
  SDL_GL_MakeCurrent(window_, context_);
  if (renderSurface_) SDL_DestroyWindow(renderSurface_);
  renderSurface_ = nullptr;
  return false;
}

void GlWindow::openDirect(RunMode mode, const std::string& title, int width, int height) {
  window_ = openWindow(mode, title, width, height);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string reason = SDL_GetError();
    close();
    throw WindowError(std::string("cannot open an OpenGL 3.3 ") +
                      (mode == RunMode::Offscreen ? "offscreen" : "window") + " context (" + reason + ")");
  }
  SDL_GL_MakeCurrent(window_, context_);
}

void GlWindow::keepToProcessEnd() {
  if (presenter_) {
    presenter_->waitUntilShown();
    presentersKeptToProcessEnd().push_back(std::move(presenter_));
  }
  // A swap can leave the last of its picture in the display connection's buffer; polling sends it.
  SDL_PumpEvents();
}

void GlWindow::close() {
  presenter_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (renderSurface_) SDL_DestroyWindow(renderSurface_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  renderSurface_ = window_ = nullptr;
}

}  // namespace host
