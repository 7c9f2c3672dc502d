#include "quit_signals.h"

#include <csignal>

#include "host/engine.h"

namespace app {
namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void onQuitSignal(int) { g_quitSignal = 1; }

}  // namespace

QuitSignals::QuitSignals() {
  g_quitSignal = 0;
  std::signal(SIGINT, onQuitSignal);
  std::signal(SIGTERM, onQuitSignal);
}

QuitSignals::~QuitSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

void QuitSignals::pollEvents(host::Engine& engine) {
  if (g_quitSignal) engine.app().quit();
}

}  // namespace app
