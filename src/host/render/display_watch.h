#pragma once
// A windowed run whose display server goes away (the X server ends, the Wayland compositor ends,
// the session is closed) would otherwise be ended by Xlib (exit code 1, no save, no message) or,
// on Wayland, be taken for a quit request. The watch notices the end of the display connection
// first where it can (the main thread looks at the connection's socket before SDL reads events
// from it) and, where it cannot on X11, takes Xlib's fatal-error handler. Either way the game's
// quit hooks run (the game saves its record there), the store saves, a message says what
// happened, and the process ends with kDisplayLostExitCode without touching the display again.
//
// X11 and Wayland: other video drivers (offscreen, the browser) have no connection to lose.

struct SDL_Window;
struct wl_display;

namespace host {

class Engine;

// The same code as a run that could not open its window at all.
constexpr int kDisplayLostExitCode = 3;

// The display connection on `socket` has ended (its server closed it), or, given its Wayland
// display, libwayland has marked it failed. Looks without reading anything.
bool displayConnectionLost(int socket, wl_display* wayland);

// Main thread, while it waits for the presenting thread: ends the run as check() does when that
// thread met the lost display (in Xlib's handler, from which it never returns).
void endRunIfDisplayLostOffMainThread();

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
  int socket_ = -1;                 // the display connection's; -1 when there is none to watch
  wl_display* wayland_ = nullptr;   // on Wayland, its display; owned by SDL
};

}  // namespace host
