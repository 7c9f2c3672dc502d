#include "host/process_exit.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define SUSHI_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SUSHI_LEAK_CHECKED 1
#endif
#if defined(SUSHI_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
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
  // What _exit skips: the leak check a sanitizer build runs at exit. The kept windows stay
  // reachable (gl_window.cpp holds them), so only what the run lost is reported.
  __lsan_do_leak_check();
#endif
  _exit(code);
}

}  // namespace host
