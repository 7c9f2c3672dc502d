#pragma once
// The window backend of windowed and offscreen runs: an SDL window with an OpenGL 3.3 core
// context, titled with the game's name, resizable and high-DPI aware. In step 1 it hands SDL's
// events to host/sdl_input.h, which turns them into the frame's Input, focus and background
// changes, quit requests and screen size changes. In step 9 it shows the frame and
// paces windowed runs to the clock's vertical sync count or target frame rate; offscreen runs
// have no display to pace to and go as fast as they can.
//
// The window and its context are host/render/gl_window.h's. Frames are swapped in step 9 directly
// until a windowed desktop run's frames need more (they are unpaced, or keep taking longer than
// their time): from the next frame on, each is drawn into a framebuffer of its own, bound in step
// 8, and a presenting thread shows it, so that showing one frame overlaps drawing the next. Where a
// second context cannot be made, and in the browser, frames stay swapped directly.
//
// Offscreen runs use SDL's "offscreen" video driver: EGL with Mesa's software renderer, no display.
// With a screenshot file set, every presented frame is read back before the swap and the last one
// is written as PNG when the run ends.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/engine.h"
#include "host/frame_module.h"
#include "host/render/gl_window.h"  // WindowError

struct SDL_Window;

namespace host {

struct WindowConfig {
  RunMode mode = RunMode::Windowed;  // Windowed or Offscreen
  std::string title = "Sushi Conveyor";
  std::filesystem::path screenshotFile;  // empty: no screenshot
  // Replace the system language the game sees by the one of the OS locale.
  bool languageFromOs = true;
  // Where the renderer keeps its linked programs between runs (host/render/program_binary_store.h);
  // empty: every run compiles its shaders.
  std::filesystem::path programCacheDir;
};

class WindowModule final : public FrameModule {
 public:
  // Opens the window at the engine's configured screen size (in window points) and makes its
  // context current; sets the application's screen size to the drawable's pixels. Throws WindowError.
  WindowModule(Engine& engine, WindowConfig config);
  ~WindowModule() override;

  void pollEvents(Engine& engine) override;
  // Takes the context back if it is lent (it runs first in step 8, where drawing starts); starts
  // the presenting thread when the frames before asked for it; with one, binds the framebuffer
  // the frame is drawn into.
  void prepareRender(Engine& engine) override;
  void present(Engine& engine) override;
  // Writes the screenshot, if one was asked for.
  void shutdown(Engine& engine) override;

  // Windowed runs show their frames from a thread of their own (host/render/frame_presenter.h):
  // blocks until every frame presented so far is on the screen. At once in other runs.
  void waitUntilShown();

  // The frame is stored top row first, the other way round from GL's own order (with a presenting
  // thread, whose copy into the window is then one of memory; see frame_presenter.h): false until
  // that thread starts, true from its first frame on.
  bool framesTopDown() const;
  // Lends the context to a thread of its own for GL work that can run while the start goes on, and
  // takes it back (host/render/gl_window.h).
  void lendContext(std::function<void()> work);
  void reclaimContext();
  // For the debug GUI's SDL and OpenGL backends.
  SDL_Window* sdlWindow() const;
  void* glContext() const;  // an SDL_GLContext
  // Sees every SDL event (an `const SDL_Event*`) before the window module handles it.
  void addEventListener(std::function<void(const void* sdlEvent)> listener);
  // Runs in step 9 before the frame is read back and shown: the last drawing of the frame.
  void addBeforePresent(std::function<void(Engine&)> pass);
  // For loops that pace the frames themselves and must never be blocked (the browser's animation
  // frames): step 9 then neither waits nor sets a swap interval, which in the browser would
  // reprogram that loop's timing.
  void leavePacingToCaller() { pacedHere_ = false; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  bool pacedHere_ = true;
};

}  // namespace host
