#pragma once
// SDL's events as the frame's input (host/input.h): the left mouse button or the first finger
// down as the pointer, in drawable pixels with the origin at the bottom left; Escape or the
// Android back key as the back key; focus and background changes, quit requests and screen size
// changes as the engine's notifications. The window module feeds it every event in step 1.

#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace host {

class Engine;

class SdlInput {
 public:
  void handle(Engine& engine, SDL_Window* window, const SDL_Event& event);

 private:
  std::int64_t primaryFinger_ = 0;  // SDL_FingerID of the finger that drives the pointer
  bool fingerDown_ = false;
};

// The application's screen size from the window's drawable, in pixels.
void setScreenSizeFromDrawable(Engine& engine, SDL_Window* window);

}  // namespace host
