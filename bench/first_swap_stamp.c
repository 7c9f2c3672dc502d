// Preloaded by bench/run-all into the game and the floor program: when the process's first
// SDL_GL_SwapWindow returns, the first frame is on the screen, and the wall-clock time of that
// moment (nanoseconds since the epoch, as `date +%s%N` prints them) goes to the file that
// FIRST_SWAP_STAMP names. Start-up to the first presented frame is then that stamp minus the
// moment the script started the process, whatever the process does after it (the rest of its
// frames, its teardown, the kernel's unmapping of its memory).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  static atomic_flag stamped = ATOMIC_FLAG_INIT;
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  if (atomic_flag_test_and_set(&stamped)) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const char* path = getenv("FIRST_SWAP_STAMP");
  FILE* out = path ? fopen(path, "w") : NULL;
  if (!out) return;
  fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  fclose(out);
}
