#pragma once
// Application services the game sees: the platform kind, the system language, the screen, quit
// and opening an address in the system browser. Desktop values come from SDL and the OS locale;
// `--platform`, `--system-language` and `--screen` override what the game sees.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace host {

enum class PlatformKind { Desktop, Android, IPhone };

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// How far in from each screen edge the screen is fully usable, in screen pixels: what a notch, a
// camera cut-out, rounded corners or a home indicator cover. Controls keep inside; backdrops may
// run under.
struct SafeAreaInsets {
  float top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

class Application {
 public:
  PlatformKind platform() const { return platform_; }
  void setPlatform(PlatformKind p) { platform_ = p; }

  // A language name such as "Japanese", "English", "ChineseSimplified"; "Unknown" if none matched.
  const std::string& systemLanguage() const { return systemLanguage_; }
  void setSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int width, int height);
  // Grows whenever the screen size or the safe area changes; layouts compare it to know when to
  // recompute.
  unsigned screenVersion() const { return screenVersion_; }

  const SafeAreaInsets& safeAreaInsets() const { return safeArea_; }
  // May change at any time (a phone or a browser page turning reports new insets); negative and
  // non-finite values count as 0. The `--safe-area` flag sets it at start.
  void setSafeAreaInsets(SafeAreaInsets insets);

  ScreenOrientation orientation() const { return orientation_; }
  void setOrientation(ScreenOrientation o) { orientation_ = o; }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Opens the address with the installed opener (the system browser in windowed runs); runs
  // without one record it. Every address asked for is kept, in order, for tests and tools.
  void openUrl(const std::string& url);
  void setUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

 private:
  PlatformKind platform_ = PlatformKind::Desktop;
  std::string systemLanguage_ = "English";
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  unsigned screenVersion_ = 1;
  SafeAreaInsets safeArea_;
  ScreenOrientation orientation_ = ScreenOrientation::Portrait;
  bool quitRequested_ = false;
  std::function<void(const std::string&)> urlOpener_;
  std::vector<std::string> openedUrls_;
};

// "Japanese" for "ja_JP.UTF-8", "ChineseTraditional" for "zh_TW", "English" for "C"; "Unknown" otherwise.
std::string languageFromLocale(const std::string& locale);

}  // namespace host

namespace host {
// The per-user folder for saved files (SDL's preference path for this game).
std::filesystem::path defaultDataDir();
}  // namespace host
