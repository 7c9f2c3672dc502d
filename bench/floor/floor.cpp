// The floor for the start-up figures: the least an SDL2 + OpenGL program does before its first
// frame is on screen. It opens a window (or, with --offscreen, SDL's offscreen driver with Mesa's
// software renderer) with the same context settings as the game, clears, presents once and exits.
// The figures are whole-process times, start to exit. With --frames N it clears and presents N
// frames, unpaced: the floor of the offscreen frame cost.
// `bench/run-all` times it next to the game.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace {

SDL_Window* openWindow(bool offscreen) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  return SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, flags);
}

// A whole number of frames above 0, and nothing after it.
bool framesValue(const char* text, long& frames) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0) return false;
  frames = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool offscreen = false;
  long frames = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--offscreen") == 0) {
      offscreen = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc && framesValue(argv[i + 1], frames)) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: sushi_floor [--offscreen] [--frames N]\n");
      return 2;
    }
  }
  if (offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 3;
  }
  SDL_Window* window = openWindow(offscreen);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 3;
  }
  glClearColor(0.55f, 0.78f, 0.92f, 1);
  for (long frame = 0; frame < frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
  }
  // Like the game, close the window but leave SDL's video to the end of the process, so both
  // figures carry the same teardown.
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return 0;
}
