#pragma once
// Shows the frames of a windowed run from a thread of its own, so that showing one frame overlaps
// drawing the next.
//
// On Mesa's software renderer a swap waits until the rasteriser threads have finished the frame and
// then copies it to the display server; the thread that swaps builds nothing in that time, so a
// frame cost its draw calls plus its rasterisation plus the copy. Here the frame is drawn into one of
// two framebuffers of the render context (the engine's, current on the main thread). Its hand-over
// is a fence and a flush; the presenting thread, with a context of its own that shares the render
// context's objects and is current on the window, waits for that fence, copies the framebuffer's
// colour to the window and swaps, while the main thread already builds the next frame in the other
// framebuffer. A frame is shown as soon as it is drawn: the pipeline holds at most one frame waiting.
// The framebuffers hold the picture as the window does, top row first (where the driver can turn
// the render context's clip space for it) and in the window's byte order, so that the copy is one
// of memory.
//
// The render context must be current on a surface other than the window (EGL allows a surface to be
// current in one thread only); the window module gives it a hidden window of its own.

#include <functional>
#include <memory>

struct SDL_Window;

namespace host {

// For a drawer that keeps to GL's own clip origin, at the bottom (Dear ImGui's backend turns its
// projection when it finds the origin at the top): runs `draw` with the render context's origin
// at the bottom and puts it back at the top. On a frame stored top row first, that drawer's
// vertices must be turned about the frame's middle to land the right way up.
void drawWithClipOriginAtBottom(const std::function<void()>& draw);

class FramePresenter {
 public:
  // `renderContext` (an SDL_GLContext) is current on the calling thread. Makes the presenting
  // context on `window` and starts its thread. Throws WindowError when that context cannot be made.
  FramePresenter(SDL_Window* window, void* renderContext, SDL_Window* renderSurface);
  // Shows what was handed over, stops the thread and frees the framebuffers; the render context
  // must be current.
  ~FramePresenter();
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // Binds the framebuffer the next frame is drawn into, sized width x height pixels; waits while
  // that framebuffer is still being shown.
  void beginFrame(int width, int height);
  // Hands what was drawn since beginFrame to the presenting thread.
  void present();
  // The frames are stored top row first: the render context's clip space has its origin at the
  // top (glClipControl), so reading one back gives its rows the other way round.
  bool framesTopDown() const;
  // The swap interval (SDL_GL_SetSwapInterval) of the presenting context's swaps, from the next one
  // on; an interval above 1 the driver refuses falls back to 1.
  void setSwapInterval(int interval);
  // Blocks until every frame handed over is on the screen.
  void waitUntilShown();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
