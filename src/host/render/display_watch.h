#pragma once
// A windowed run whose display server goes away (the X server ends, the session is closed) would
// otherwise be ended by Xlib: exit code 1, no save, no message. The watch notices the end of the
// display connection first where it can (the main thread looks at the connection's socket before
// SDL reads events from it) and, where it cannot, takes Xlib's fatal-error handler. Either way the
// game's quit hooks run (the game saves its record there), the store saves, a message says what
// happened, and the process ends with kDisplayLostExitCode without touching the display again.
//
// X11 only: other video drivers (offscreen, the browser) have no connection to lose, and SDL's
// Wayland driver reports a lost compositor as a quit request, which ends the run the normal way.

struct SDL_Window;

namespace host {

class Engine;

// The same code as a run that could not open its window at all.
constexpr int kDisplayLostExitCode = 3;

class DisplayWatch {
 public:
  // Watches the display connection of `window` for `engine`'s run; one watch at a time.
  DisplayWatch(Engine& engine, SDL_Window* window);
  ~DisplayWatch();
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  // Main thread, before anything reads from the display: ends the run when the connection is gone.
  void check();

 private:
  int socket_ = -1;
};

}  // namespace host
