#include "host/render/url_opener.h"

#include <SDL.h>

#include "host/log.h"

namespace host {

void openUrlWithSystem(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) Log::error("OpenURL(" + url + "): " + SDL_GetError());
}

}  // namespace host
