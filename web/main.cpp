// The browser build's entry point. The page (web/shell.html) passes the game's command-line flags
// from its address (`?args=--log`) as the program's arguments.
//
// The browser owns the loop: main() only opens the save folder and returns; once the stored record
// has been read into it (web/browser_save.h), the session starts and every animation frame may run
// one engine frame.
// Nothing here blocks: a frame that is not due yet simply waits for the next animation frame.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/page_flags.h"
#include "app/run_error.h"
#include "app/session.h"
#include "browser_save.h"
#include "browser_vibrator.h"
#include "host/engine.h"
#include "host/prefs_store.h"
#include "host/render/frame_pacer.h"
#include "host/render/window_module.h"
#include "platform/platform_sdks.h"

namespace {

// Where web/page.cmake packs the assets and the font subset (web/subset-fonts).
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kFontFile = "/fonts/NotoSansCJK-Subset.ttc";
// The in-memory folder of prefs.sqlite3, kept in the browser's storage by web/browser_save.h.
constexpr const char* kDataDir = "/data";
// Animation frames arrive with a millisecond or two of jitter around the display's refresh; a
// frame may start this much before its slot on the target frame rate's grid.
constexpr double kEarlySeconds = 0.004;

struct WebRun {
  std::vector<std::string> args;
  std::unique_ptr<app::Session> session;
  host::FramePacer pacer;
  double lastFrameSeconds = -1;
  unsigned long long animationFrames = 0;
  bool hidden = false;
};
WebRun g_run;

}  // namespace

// A hidden page may be frozen or closed without any further event.
EM_JS(void, watchPageVisibility, (), {
  document.addEventListener("visibilitychange", function() {
    Module["_sushi_page_visible"](document.visibilityState === "hidden" ? 0 : 1);
  });
  window.addEventListener("pagehide", function() { Module["_sushi_page_visible"](0); });
});

namespace {

double nowSeconds() { return emscripten_get_now() / 1000.0; }

void runEngineFrame() {
  host::Engine& engine = g_run.session->engine();
  const host::Clock& clock = engine.clock();
  ++g_run.animationFrames;
  // A vertical sync count of n shows every n-th refresh; otherwise the frame rate target counts.
  const bool due = clock.vSyncCount() > 0 ? g_run.animationFrames % static_cast<unsigned>(clock.vSyncCount()) == 0
                                          : g_run.pacer.due(nowSeconds(), clock.targetFrameRate(), kEarlySeconds);
  if (!due) return;
  const double now = nowSeconds();
  const float realSeconds = g_run.lastFrameSeconds < 0 ? 0.0f : static_cast<float>(now - g_run.lastFrameSeconds);
  g_run.lastFrameSeconds = now;
  engine.runFrame(realSeconds);
  if (clock.frameCount() == 1) EM_ASM({ if (Module.firstFrameDrawn) Module.firstFrameDrawn(); });
  const auto& frames = g_run.session->options().frames;
  if (frames && clock.frameCount() >= *frames) {
    emscripten_cancel_main_loop();
    engine.notifyQuit();
    engine.prefs().save();
  }
}

// The page shows what stopped the game; the message also goes to the console.
void fail(const std::string& message) {
  std::fprintf(stderr, "sushi: %s\n", message.c_str());
  EM_ASM({ if (Module.showError) Module.showError(UTF8ToString($0)); }, message.c_str());
}

// What a frame throws (a template that breaks when instanced, memory run out) stops the loop and
// is shown, instead of an exception escaping into the browser's callback.
void runAnimationFrame() {
  try {
    runEngineFrame();
  } catch (...) {
    emscripten_cancel_main_loop();
    fail(app::describeCurrentError().message);
  }
}

// Flags from the address (only those app/page_flags.h lets through), then what only the browser
// decides: a window over the page's canvas whose size the page sets (in CSS pixels), the packed
// assets and font, the save folder. The platform kind stays the host's desktop kind, the one that
// is neither phone.
app::RunOptions browserRunOptions() {
  app::checkPageFlags(g_run.args);
  app::RunOptions options = app::parseCommandLine(g_run.args);
  if (options.engine.mode != host::RunMode::Windowed)
    throw app::CommandLineError("--headless and --offscreen: the browser build always draws into the page");
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  if (cssWidth >= 1 && cssHeight >= 1) {
    options.engine.screenWidth = static_cast<int>(cssWidth);
    options.engine.screenHeight = static_cast<int>(cssHeight);
  }
  options.engine.assetRoot = kAssetRoot;
  options.engine.dataDir = kDataDir;
  options.engine.platform = host::PlatformKind::Desktop;
  return options;
}

void start() {
  app::RunOptions options = browserRunOptions();
  g_run.session = std::make_unique<app::Session>(std::move(options));
  host::Engine& engine = g_run.session->engine();
  if (auto* window = engine.findModule<host::WindowModule>()) window->leavePacingToCaller();
  engine.prefs().setAfterSave(web::copyOutSave);
  platform::PlatformSdks::current().replaceVibrator(std::make_unique<web::BrowserVibrator>());
  watchPageVisibility();
  emscripten_set_main_loop(runAnimationFrame, 0, false);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void sushi_start() {
  try {
    start();
  } catch (...) {
    fail(app::describeCurrentError().message);
  }
}

// A page hidden or left is the game going to the background: what it holds unsaved is saved, and
// the save goes to localStorage before the page may be torn down.
EMSCRIPTEN_KEEPALIVE void sushi_page_visible(int visible) {
  if (!g_run.session || g_run.hidden == !visible) return;
  g_run.hidden = !visible;
  host::Engine& engine = g_run.session->engine();
  engine.notifyBackground(g_run.hidden);
  if (!g_run.hidden) return;
  engine.prefs().save();
}

// For the page's benchmark (web/bench): frames run so far and the engine's time in them.
EMSCRIPTEN_KEEPALIVE double sushi_frames() {
  return g_run.session ? static_cast<double>(g_run.session->engine().frameCost().frames) : 0;
}
EMSCRIPTEN_KEEPALIVE double sushi_frame_seconds() {
  return g_run.session ? g_run.session->engine().frameCost().frameSeconds : 0;
}

}  // extern "C"

int main(int argc, char** argv) {
  g_run.args.assign(argv + 1, argv + argc);
  setenv("SUSHI_FONT", kFontFile, 1);
  web::openSaveFolder(kDataDir, sushi_start);
  return 0;
}
