#include "quit_signals.h"

#include <signal.h>

#include <atomic>
#include <csignal>

#include "host/engine.h"

namespace app {
namespace {

// Lock-free atomics are safe in a signal handler, and engines on other threads read the flag too.
std::atomic<int> g_quitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Sessions running at once, on several threads: the first installs the handler, the last restores
// the default, so one session's end does not leave the others without it.
std::atomic<int> g_sessions{0};

void setAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Only async-signal-safe calls here: sigaction and sigemptyset are.
extern "C" void onQuitSignal(int) {
  g_quitSignal = 1;
  // The next one of either kind takes the default action and ends the process.
  setAction(SIG_DFL);
}

}  // namespace

QuitSignals::QuitSignals() {
  if (g_sessions.fetch_add(1) > 0) return;
  g_quitSignal = 0;
  setAction(onQuitSignal);
}

QuitSignals::~QuitSignals() {
  if (g_sessions.fetch_sub(1) == 1) setAction(SIG_DFL);
}

void QuitSignals::pollEvents(host::Engine& engine) {
  if (requested()) engine.app().quit();
}

bool QuitSignals::requested() { return g_quitSignal != 0; }

}  // namespace app
