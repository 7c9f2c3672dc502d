#include "host/render/frame_presenter.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <SDL.h>

#include "host/log.h"
#include "host/render/display_watch.h"
#include "host/render/gl.h"
#include "host/render/gl_window.h"

namespace host {

namespace {

// The frames are kept the way the window keeps its picture, so that showing one is a copy of
// memory: Mesa's software renderer copies a texture into the window row by row only when no pixel
// changes on the way, and otherwise runs a fragment shader over every pixel (about 3 ms of CPU a
// 540 x 960 frame, on the rasteriser threads the next frame waits for).
// - Byte order: blue, green, red, alpha, the window's. An unsized internal format lets the driver
//   keep the pixels in the order they are given. (ES has no BGRA; the browser build shows its
//   frames without this presenter.)
// - Row order: the window's top row first. GL counts a framebuffer's rows from the bottom and a
//   window's from the top, so the render context draws with its clip space's origin at the top
//   (ARB_clip_control, which also turns the winding that counts as front and the rasteriser's
//   edge rule: the picture is the same, only its rows are stored the other way round), and the
//   frame is copied with its rows turned back, which leaves them in memory as they are.
#if defined(__EMSCRIPTEN__)
constexpr GLenum kFrameByteOrder = GL_RGBA;
#else
constexpr GLenum kFrameByteOrder = GL_BGRA;
#endif

// Storage for a frame's colour in the bound texture.
void allocateFrameColor(int width, int height) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, kFrameByteOrder, GL_UNSIGNED_BYTE, nullptr);
}

// On the render context: false where the driver cannot turn the clip space's origin, whose
// frames are then stored bottom row first and copied with a turn of their rows.
bool drawTopRowFirst() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  if (!SDL_GL_ExtensionSupported("GL_ARB_clip_control")) return false;
  glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  GLint origin = 0;
  glGetIntegerv(GL_CLIP_ORIGIN, &origin);
  return origin == GL_UPPER_LEFT;
#endif
}

// From the read framebuffer (a frame) into the draw framebuffer (the window), top row at the top.
void copyFrameToWindow(int width, int height, bool topRowFirst) {
  if (topRowFirst)
    glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  else
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace

// Frames are counted from 0 in the order they are handed over; frame k is drawn into slot k % 2.
//
// Mesa's software renderer has one queue of rasteriser work for all the contexts of a process, and
// a swap waits for everything queued before it, whichever context queued it. The render context
// therefore queues frame k + 1 (its fence and flush) only once frame k has been swapped; until then
// it builds frame k + 1, which is most of its work, while frame k is rasterised, copied into the
// window and swapped. So the render context is never more than one frame ahead of the screen: with
// vertical sync a frame is shown at the swap after it is drawn, as with a plain swap.
struct FramePresenter::State {
  // One framebuffer of the render context. `readDone` is the presenting context's fence after its
  // copy, which the render context waits for before it draws into the colour again (a GPU may still
  // be reading it; on the software renderer the swap has finished the copy).
  struct Slot {
    GLuint color = 0, framebuffer = 0;
    int width = 0, height = 0;
    GLsync readDone = nullptr;
  };
  // Depth and stencil are only used while a frame is drawn, and the render context draws one frame
  // after the other, so both framebuffers share them.
  GLuint depthStencil = 0;
  int depthWidth = 0, depthHeight = 0;
  struct Handover {
    GLuint color;
    int width, height;
    GLsync drawn;  // signalled when the render context has finished the frame
    std::size_t slot;
  };

  SDL_Window* window;
  SDL_GLContext presentContext = nullptr;
  bool topRowFirst = false;  // set before the thread starts; see drawTopRowFirst()
  std::array<Slot, 2> slots;
  long handedOver = 0;  // frames handed over; the render context's own count

  // Shared with the presenting thread, under `mutex`.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Handover> handovers;
  long shown = 0;  // frames swapped onto the window
  int wantedInterval = 0;
  bool stopping = false;
  bool started = false;
  bool finished = false;  // the thread's loop has ended
  std::optional<std::string> startFailure;  // set once the thread has tried to make its context current

  int appliedInterval = -1;  // the presenting thread's own; -1: never set
  std::thread thread;

  void run() {
    const bool current = SDL_GL_MakeCurrent(window, presentContext) == 0;
    {
      std::lock_guard lock(mutex);
      started = true;
      if (!current) startFailure = SDL_GetError();
    }
    changed.notify_all();
    if (!current) {
      finish();
      return;
    }
    GLuint readFramebuffer = 0;
    glGenFramebuffers(1, &readFramebuffer);
    primeCopy(readFramebuffer, topRowFirst);
    for (;;) {
      Handover frame{};
      int interval = 0;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stopping || !handovers.empty(); });
        if (handovers.empty()) break;  // stopping, and everything handed over is shown
        frame = handovers.front();
        handovers.pop_front();
        interval = wantedInterval;
      }
      applySwapInterval(interval);
      waitForAndDelete(frame.drawn, "the frame handed to the presenting thread");
      glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
      glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.color, 0);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      copyFrameToWindow(frame.width, frame.height, topRowFirst);
      GLsync readDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      SDL_GL_SwapWindow(window);  // flushes, so the fence is on its way
      {
        std::lock_guard lock(mutex);
        slots[frame.slot].readDone = readDone;
        ++shown;
      }
      changed.notify_all();
    }
    glDeleteFramebuffers(1, &readFramebuffer);
    SDL_GL_MakeCurrent(window, nullptr);
    finish();
  }

  void finish() {
    {
      std::lock_guard lock(mutex);
      finished = true;
    }
    changed.notify_all();
  }

  // On the main thread, for the presenting thread. That thread may have met the lost display in
  // Xlib, whose handler it never leaves: the run is then ended from here (display_watch.h).
  template <class Done>
  void waitForPresenter(std::unique_lock<std::mutex>& lock, Done done) {
    constexpr auto kLostDisplayLook = std::chrono::milliseconds(20);
    while (!changed.wait_for(lock, kLostDisplayLook, done)) {
      lock.unlock();
      endRunIfDisplayLostOffMainThread();
      lock.lock();
    }
  }

  // On the presenting thread, while the main thread loads the scene: a software renderer compiles
  // the copy's shaders at its first use, some 50 ms that would otherwise delay the first frame.
  // The colour is sized like no power of two, as frames are, since that selects the shader.
  static void primeCopy(GLuint readFramebuffer, bool topRowFirst) {
    constexpr int kSize = 3;
    GLuint color = 0;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    allocateFrameColor(kSize, kSize);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    copyFrameToWindow(kSize, kSize, topRowFirst);
    glFinish();
    glDeleteTextures(1, &color);
  }

  // On the presenting thread: the swap interval belongs to the context that swaps.
  void applySwapInterval(int interval) {
    if (interval == appliedInterval) return;
    appliedInterval = interval;
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval > 1) SDL_GL_SetSwapInterval(1);
  }

  // On the main thread, with the render context current.
  void allocate(Slot& slot, int width, int height) {
    if (!slot.framebuffer) {
      glGenTextures(1, &slot.color);
      glGenFramebuffers(1, &slot.framebuffer);
    }
    if (!depthStencil) glGenRenderbuffers(1, &depthStencil);
    if (depthWidth != width || depthHeight != height) {
      glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
      depthWidth = width;
      depthHeight = height;
    }
    glBindTexture(GL_TEXTURE_2D, slot.color);
    allocateFrameColor(width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
      Log::error("frame presenter: a " + std::to_string(width) + "x" + std::to_string(height) +
                 " framebuffer is incomplete (status " + std::to_string(status) + ")");
    slot.width = width;
    slot.height = height;
  }

  void stop() {
    {
      std::unique_lock lock(mutex);
      stopping = true;
      changed.notify_all();
      waitForPresenter(lock, [&] { return finished; });
    }
    if (thread.joinable()) thread.join();
  }
};

FramePresenter::FramePresenter(SDL_Window* window, void* renderContext, SDL_Window* renderSurface)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.window = window;
  // Made on this thread, current here for a moment; the render context is made current again at once.
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  s.presentContext = SDL_GL_CreateContext(window);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  const std::string createFailure = s.presentContext ? "" : SDL_GetError();
  if (s.presentContext) SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_MakeCurrent(renderSurface, static_cast<SDL_GLContext>(renderContext));
  if (!s.presentContext) throw WindowError("cannot make the presenting context (" + createFailure + ")");
  s.topRowFirst = drawTopRowFirst();

  s.thread = std::thread([&s] { s.run(); });
  std::unique_lock lock(s.mutex);
  s.waitForPresenter(lock, [&s] { return s.started; });
  if (s.startFailure) {
    const std::string reason = *s.startFailure;
    lock.unlock();
    s.thread.join();
    SDL_GL_DeleteContext(s.presentContext);
    throw WindowError("cannot make the presenting context current on the window (" + reason + ")");
  }
}

FramePresenter::~FramePresenter() {
  State& s = *state_;
  s.stop();
  for (State::Slot& slot : s.slots) {
    if (slot.readDone) waitForAndDelete(slot.readDone, "the presenting thread's copy");
    glDeleteFramebuffers(1, &slot.framebuffer);
    glDeleteTextures(1, &slot.color);
  }
  glDeleteRenderbuffers(1, &s.depthStencil);
  SDL_GL_DeleteContext(s.presentContext);
}

void FramePresenter::beginFrame(int width, int height) {
  State& s = *state_;
  const long frame = s.handedOver;
  State::Slot& slot = s.slots[static_cast<std::size_t>(frame % 2)];
  GLsync readDone = nullptr;
  {
    std::unique_lock lock(s.mutex);
    s.waitForPresenter(lock, [&] { return s.shown >= frame - 1; });  // frame - 2, drawn here, is on the screen
    readDone = slot.readDone;
    slot.readDone = nullptr;
  }
  if (readDone) {
    glWaitSync(readDone, 0, GL_TIMEOUT_IGNORED);
    glDeleteSync(readDone);
  }
  if (slot.width != width || slot.height != height) s.allocate(slot, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
}

void FramePresenter::present() {
  State& s = *state_;
  const long frame = s.handedOver;
  const std::size_t slotIndex = static_cast<std::size_t>(frame % 2);
  {
    std::unique_lock lock(s.mutex);
    s.waitForPresenter(lock, [&] { return s.shown >= frame; });
  }
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // a fence made in one context and waited for in another must be flushed by its maker
  const State::Slot& slot = s.slots[slotIndex];
  {
    std::lock_guard lock(s.mutex);
    s.handovers.push_back({slot.color, slot.width, slot.height, drawn, slotIndex});
  }
  s.changed.notify_all();
  ++s.handedOver;
}

bool FramePresenter::framesTopDown() const { return state_->topRowFirst; }

void drawWithClipOriginAtBottom(const std::function<void()>& draw) {
#if defined(__EMSCRIPTEN__)
  draw();
#else
  glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  draw();
  glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
#endif
}

void FramePresenter::setSwapInterval(int interval) {
  std::lock_guard lock(state_->mutex);
  state_->wantedInterval = interval;
}

void FramePresenter::waitUntilShown() {
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  s.waitForPresenter(lock, [&s] { return s.shown == s.handedOver; });
}


}  // namespace host
