#include "host/application.h"

#include <cmath>

#include "host/log.h"

namespace host {

void Application::setScreenSize(int width, int height) {
  if (width == screenWidth_ && height == screenHeight_) return;
  screenWidth_ = width;
  screenHeight_ = height;
  ++screenVersion_;
}

void Application::setSafeAreaInsets(SafeAreaInsets insets) {
  for (float* side : {&insets.top, &insets.right, &insets.bottom, &insets.left})
    if (!(std::isfinite(*side) && *side > 0)) *side = 0;
  if (insets == safeArea_) return;
  safeArea_ = insets;
  ++screenVersion_;
}

void Application::openUrl(const std::string& url) {
  openedUrls_.push_back(url);
  if (urlOpener_)
    urlOpener_(url);
  else
    Log::write("OpenURL(" + url + ")");
}

std::string languageFromLocale(const std::string& locale) {
  const std::string lang = locale.substr(0, locale.find_first_of("_-.@"));
  std::string region;
  if (const auto sep = locale.find_first_of("_-"); sep != std::string::npos)
    region = locale.substr(sep + 1, locale.find_first_of(".@", sep) - sep - 1);
  struct Entry {
    const char* code;
    const char* name;
  };
  static constexpr Entry kLanguages[] = {
      {"ja", "Japanese"},   {"en", "English"}, {"ko", "Korean"},  {"es", "Spanish"},   {"pt", "Portuguese"},
      {"fr", "French"},     {"de", "German"},  {"it", "Italian"}, {"ru", "Russian"},   {"nl", "Dutch"},
      {"C", "English"},     {"POSIX", "English"}};
  if (lang == "zh") {
    const bool traditional = region == "TW" || region == "HK" || region == "MO" || region == "Hant";
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  for (const Entry& e : kLanguages)
    if (lang == e.code) return e.name;
  return "Unknown";
}

}  // namespace host

#include <SDL.h>

namespace host {

std::filesystem::path defaultDataDir() {
  char* path = SDL_GetPrefPath("sushi", "sushi");
  if (!path) return std::filesystem::current_path() / "sushi-data";
  std::filesystem::path out(path);
  SDL_free(path);
  return out;
}

}  // namespace host
