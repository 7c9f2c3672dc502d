#include "host/sdl_input.h"

#include <SDL.h>

#include "host/engine.h"

namespace host {
namespace {

// Drawable pixels per window point: 1 on ordinary screens, 2 on most high-DPI ones.
Vec2 pixelsPerPoint(SDL_Window* window) {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  SDL_GetWindowSize(window, &ww, &wh);
  return {ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f,
          wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f};
}

// A window point (origin top left, y down) as a screen pixel (origin bottom left, y up).
Vec2 pointerPixels(Engine& engine, SDL_Window* window, float x, float y) {
  const Vec2 scale = pixelsPerPoint(window);
  return {x * scale.x, static_cast<float>(engine.app().screenHeight()) - y * scale.y};
}

}  // namespace

void setScreenSizeFromDrawable(Engine& engine, SDL_Window* window) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w > 0 && h > 0) engine.app().setScreenSize(w, h);
}

void SdlInput::handle(Engine& engine, SDL_Window* window, const SDL_Event& e) {
  Input& input = engine.input();
  const float height = static_cast<float>(engine.app().screenHeight());
  switch (e.type) {
    case SDL_QUIT:
      engine.app().quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        input.press(pointerPixels(engine, window, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) input.release();
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        input.move(pointerPixels(engine, window, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    // Touch positions are fractions of the window; only the first finger down drives the pointer.
    case SDL_FINGERDOWN:
      if (!fingerDown_) {
        fingerDown_ = true;
        primaryFinger_ = e.tfinger.fingerId;
        input.press({e.tfinger.x * static_cast<float>(engine.app().screenWidth()), (1.0f - e.tfinger.y) * height});
      }
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && e.tfinger.fingerId == primaryFinger_)
        input.move({e.tfinger.x * static_cast<float>(engine.app().screenWidth()), (1.0f - e.tfinger.y) * height});
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) {
        fingerDown_ = false;
        input.release();
      }
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) input.pressBack();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.notifyFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.notifyFocus(false);
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setScreenSizeFromDrawable(engine, window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      engine.notifyBackground(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine.notifyBackground(false);
      break;
    default:
      break;
  }
}

}  // namespace host
