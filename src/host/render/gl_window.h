#pragma once
// The SDL window and its OpenGL 3.3 (browser: ES 3.0) context, opened one of two ways:
// - presented: windowed desktop runs draw into framebuffers of their own and a presenting thread
//   (host/render/frame_presenter.h) has the window; the render context is current on a hidden
//   window of its own. Where the driver will not make or bind that second context, it falls back to
//   direct and says why in presenterFailure().
// - direct: the context is current on the window itself and frames are swapped on this thread
//   (offscreen runs, the browser, the fallback above).
//
// SDL's video and the GL library start with the first window of a process and stay to its end,
// so one process renders either windowed or offscreen (a second kind is a WindowError). SDL's video
// starts on the thread that will read the window's events (startVideo); the GL library loads and
// the window opens on any one thread, which then hands the render context over
// (releaseRenderContext there, makeRenderContextCurrent on the taker).

#include <memory>
#include <stdexcept>
#include <string>

#include "host/engine.h"  // RunMode

struct SDL_Window;

namespace host {

class FramePresenter;

// No window or GL context could be made (no display, no offscreen driver, no GL 3.3).
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GlWindow {
 public:
  // On the thread that reads the events, before a window opens on another thread. Throws
  // WindowError when SDL's video will not start, or the process already renders the other way.
  static void startVideo(RunMode mode);

  // Opens a window of `width` x `height` window points (hidden for offscreen runs) and makes the
  // render context current on the calling thread. Throws WindowError, with nothing left open.
  GlWindow(RunMode mode, const std::string& title, int width, int height);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  void* context() const { return context_; }  // an SDL_GLContext
  // Null when frames are swapped directly.
  FramePresenter* presenter() const { return presenter_.get(); }
  // Makes the render context current again (on the hidden surface when presented), e.g. before
  // GL objects of the render context are released.
  void makeRenderContextCurrent();
  // Leaves the render context current on no thread, so that another thread can make it current.
  void releaseRenderContext();

  // Why frames are swapped directly in a windowed desktop run; empty when a thread presents them.
  const std::string& presenterFailure() const { return presenterFailure_; }

 private:
  bool openPresented(const std::string& title, int width, int height);
  void openDirect(RunMode mode, const std::string& title, int width, int height);
  void close();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;              // an SDL_GLContext
  SDL_Window* renderSurface_ = nullptr;  // presented: where the render context is current
  std::unique_ptr<FramePresenter> presenter_;
  std::string presenterFailure_;
};

}  // namespace host
