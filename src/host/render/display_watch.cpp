#include "host/render/display_watch.h"

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "host/engine.h"
#include "host/log.h"
#include "host/prefs_store.h"

// Last: Xlib's headers define macros (None, Status, Bool) that our headers use as names.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <wayland-client-core.h>
#endif

namespace host {
namespace {

Engine* g_engine = nullptr;
std::thread::id g_mainThread;
// Set by the first thread that starts ending the run, so the record is saved by one thread only.
std::atomic<bool> g_ending{false};
// Set by a thread other than the main one (the presenting thread's swap) that met the lost display
// in Xlib: the main thread ends the run when it next looks (check, or a wait for that thread).
std::atomic<bool> g_lostOffMainThread{false};
#if defined(SDL_VIDEO_DRIVER_X11)
XIOErrorHandler g_previousHandler = nullptr;
#endif

// On the main thread only: the game's objects and scene belong to the thread that runs the engine
// (their tables are its own), and a save made from another thread found none of them and wrote a
// fresh player's record over the real one.
[[noreturn]] void endRun() {
  g_engine->notifyQuit();
  const bool saved = g_engine->prefs().saveBeforeExit();
  Log::error(saved ? "the display went away (its server ended); saved the record and quit"
                   : "the display went away (its server ended); quit, but the record could not be saved");
  std::fflush(stdout);
  std::_Exit(kDisplayLostExitCode);
}

// Only one thread ever returns from here into endRun; any other waits for the process to end.
[[noreturn]] void endRunOnce() {
  if (g_ending.exchange(true)) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  endRun();
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib calls this when the connection fails and ends the process when it returns; it never does.
// Another thread leaves the end to the main thread, which may be waiting for this very thread
// (host/render/frame_presenter.h looks for the mark while it waits).
extern "C" int onDisplayConnectionLost(Display*) {
  if (std::this_thread::get_id() != g_mainThread) {
    g_lostOffMainThread = true;
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  endRunOnce();
}
#endif

// The socket has reached its end: the server closed it, and nothing of it is left to read.
bool connectionEnded(int socket) {
  pollfd watched{socket, POLLIN, 0};
  if (::poll(&watched, 1, 0) <= 0) return false;
  if ((watched.revents & (POLLHUP | POLLERR)) != 0) return true;
  char byte = 0;
  return recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace

DisplayWatch::DisplayWatch(Engine& engine, SDL_Window* window) {
  g_engine = &engine;
  g_mainThread = std::this_thread::get_id();
  g_ending = false;
  g_lostOffMainThread = false;
#if defined(SDL_VIDEO_DRIVER_X11) || defined(SDL_VIDEO_DRIVER_WAYLAND)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return;
  // A write to the display's socket after its server has gone raises SIGPIPE, whose default ends
  // the process before any of the handling here runs (no save, no exit code 3); ignored, the
  // write fails and the connection's loss is seen as below.
  std::signal(SIGPIPE, SIG_IGN);
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    socket_ = ConnectionNumber(info.info.x11.display);
    g_previousHandler = XSetIOErrorHandler(onDisplayConnectionLost);
  }
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  // libwayland ends nothing on a lost compositor: the failed reads and writes only mark the
  // display failed, so the socket (and that mark) are all there is to watch.
  if (info.subsystem == SDL_SYSWM_WAYLAND) {
    wayland_ = info.info.wl.display;
    socket_ = wl_display_get_fd(wayland_);
  }
#endif
#else
  (void)window;
#endif
}

DisplayWatch::~DisplayWatch() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (socket_ >= 0 && wayland_ == nullptr) XSetIOErrorHandler(g_previousHandler);
#endif
  g_engine = nullptr;
}

bool displayConnectionLost(int socket, wl_display* wayland) {
  if (connectionEnded(socket)) return true;
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  // A failure libwayland met on its own (a protocol error, a write to a closed socket) leaves
  // the socket looking alive until the compositor closes it.
  if (wayland != nullptr && wl_display_get_error(wayland) != 0) return true;
#else
  (void)wayland;
#endif
  return false;
}

void DisplayWatch::check() {
  if (g_lostOffMainThread || (socket_ >= 0 && displayConnectionLost(socket_, wayland_))) endRunOnce();
}

void endRunIfDisplayLostOffMainThread() {
  if (g_lostOffMainThread && g_engine) endRunOnce();
}

}  // namespace host
