#include "quit_signals.h"

#include <signal.h>

#include <csignal>

#include "host/engine.h"

namespace app {
namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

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
  g_quitSignal = 0;
  setAction(onQuitSignal);
}

QuitSignals::~QuitSignals() { setAction(SIG_DFL); }

void QuitSignals::pollEvents(host::Engine& engine) {
  if (requested()) engine.app().quit();
}

bool QuitSignals::requested() { return g_quitSignal != 0; }

}  // namespace app
