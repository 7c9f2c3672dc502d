#include "host/render/system_locale.h"

#include <cstdlib>

#include <SDL.h>

#include "host/application.h"

namespace host {

std::string systemLanguageFromOs() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string first;
    if (locales[0].language) {
      first = locales[0].language;
      if (locales[0].country) first += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    if (!first.empty()) return languageFromLocale(first);
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return languageFromLocale(value);
  return "English";
}

}  // namespace host
