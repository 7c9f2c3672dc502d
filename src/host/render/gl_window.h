#pragma once
// The SDL window and its OpenGL 3.3 (browser: ES 3.0) context. Frames are first swapped on the
// calling thread, the context current on the window itself (every run starts so; offscreen runs
// and the browser stay so). A windowed desktop run can then hand the window to a presenting thread
// (host/render/frame_presenter.h): from then on its frames are drawn into framebuffers of their own
// and the render context is current on a hidden window of its own. Where the driver will not make
// or bind that second context, frames go on being swapped directly, with an error line.
//
// SDL's video and the GL library start with the first window of a process and stay to its end,
// so one process renders either windowed or offscreen (a second kind is a WindowError).

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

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
  // Opens a window of `width` x `height` window points (hidden for offscreen runs) and makes the
  // render context current. Throws WindowError, with nothing left open.
  GlWindow(RunMode mode, const std::string& title, int width, int height);
  // Closes the window and its contexts, or, once the process is ending (host/process_exit.h),
  // shows what was handed over and leaves them to the system.
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  void* context() const { return context_; }  // an SDL_GLContext
  // Null while frames are swapped directly.
  FramePresenter* presenter() const { return presenter_.get(); }
  // Between frames, with the render context current: hands the window to a presenting thread, for
  // the frames from the next one on. True once one presents; false in runs that cannot have one
  // (offscreen, the browser) and, after an error line, where the driver refused it (not retried).
  bool startPresenting();
  // Makes the render context current again (on the hidden surface when presented), e.g. before
  // GL objects of the render context are released.
  void makeRenderContextCurrent();
  // Lends the render context to a thread of its own for `work`, while this thread goes on with
  // what needs no GL. Every GL call of this thread waits for reclaimContext() first; this class's
  // own members call it. One loan at a time (a second waits for the first). Desktop only: the
  // browser has one thread, and there `work` runs here and now.
  void lendContext(std::function<void()> work);
  // Waits for the lent work to end, makes the context current here again and gives the memory the
  // heap holds free back to the system: the work's own (the driver's code generation) sat in a
  // malloc arena of its thread that nothing else uses, and stayed resident to the end of the run.
  // At once when nothing is lent.
  void reclaimContext();

 private:
  SDL_Window* renderDrawable() const;  // where the render context is current
  void openDirect(RunMode mode, const std::string& title, int width, int height);
  void keepToProcessEnd();
  void close();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;              // an SDL_GLContext
  SDL_Window* renderSurface_ = nullptr;  // presented: where the render context is current
  bool mayPresentOnAThread_;
  std::unique_ptr<FramePresenter> presenter_;
  std::thread contextLoan_;  // joinable while the context is lent
};

}  // namespace host
