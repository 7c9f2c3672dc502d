#include "host/process_exit.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define SUSHI_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SUSHI_LEAK_CHECKED 1
#endif

namespace host {
namespace {
std::atomic<bool> g_kept{false};
}  // namespace

void keepSystemResourcesToProcessEnd() { g_kept = true; }

bool systemResourcesKeptToProcessEnd() { return g_kept; }

void exitNow(int code) {
  std::fflush(nullptr);
#if defined(SUSHI_LEAK_CHECKED)
  // A sanitizer build ends through exit(), whose handlers run the leak check: called from here,
  // with the driver's libraries and their thread-local blocks still in use, the checker's own
  // thread faults while it reads those blocks. The kept windows stay reachable (gl_window.cpp
  // holds them), so only what the run lost is reported.
  std::exit(code);
#else
  _exit(code);
#endif
}

}  // namespace host
