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
  // The frame loop ended for good (the --frames count reached, the WebGL context lost): showing
  // the page again resumes nothing.
  bool loopEnded = false;
};
WebRun g_run;

}  // namespace

// A hidden page may be frozen or closed without any further event. A phone turned to landscape
// covers the game with the page's "turn your phone" picture (web/shell.html, Module.turnQuery):
// the game waits behind it as it does in a hidden page.
EM_JS(void, watchPageVisibility, (), {
  const turned = Module.turnQuery ? matchMedia(Module.turnQuery) : null;
  const update = function() {
    const inFront = document.visibilityState !== "hidden" && !(turned && turned.matches);
    Module["_sushi_page_visible"](inFront ? 1 : 0);
  };
  document.addEventListener("visibilitychange", update);
  if (turned) turned.addEventListener("change", update);
  window.addEventListener("pagehide", function() { Module["_sushi_page_visible"](0); });
  update();
});

// The sound stops with the frame loop: SDL's audio context goes on mixing otherwise. A context
// the browser still holds locked (no touch yet) stays as it is.
EM_JS(void, suspendPageAudio, (int suspend), {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (!context) return;
  if (suspend && context.state === "running") {
    Module.audioSuspendedWhileHidden = true;
    context.suspend();
  } else if (!suspend && Module.audioSuspendedWhileHidden) {
    Module.audioSuspendedWhileHidden = false;
    context.resume();
  }
});

namespace {

double nowSeconds() { return emscripten_get_now() / 1000.0; }

void endFrameLoop() {
  emscripten_cancel_main_loop();
  g_run.loopEnded = true;
}

void runAnimationFrame() {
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
    endFrameLoop();
    engine.notifyQuit();
    engine.prefs().save();
  }
}

// The page shows what stopped the game, as the desktop build prints it; the message also goes to
// the console, and the frame loop ends.
void fail(const std::string& message) {
  std::fprintf(stderr, "sushi: %s\n", message.c_str());
  EM_ASM({ if (Module.showError) Module.showError(UTF8ToString($0)); }, message.c_str());
  if (g_run.session && !g_run.loopEnded) endFrameLoop();
}

// The start and every frame: whatever stops the game, at the start or in the middle of a game,
// ends it with the message the desktop build prints for it (app/run_error.h).
template <class Step>
void runGuarded(Step step) {
  try {
    step();
  } catch (...) {
    fail(app::describeCurrentError().message);
  }
}

void runGuardedAnimationFrame() { runGuarded(runAnimationFrame); }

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
  emscripten_set_main_loop(runGuardedAnimationFrame, 0, false);
  watchPageVisibility();
  EM_ASM({ if (Module.watchSafeArea) Module.watchSafeArea(); });
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void sushi_start() { runGuarded(start); }

// A page hidden or left is the game going to the background: what it holds unsaved is saved, and
// the save goes to localStorage before the page may be torn down.
EMSCRIPTEN_KEEPALIVE void sushi_page_visible(int visible) {
  if (!g_run.session || g_run.hidden == !visible) return;
  g_run.hidden = !visible;
  host::Engine& engine = g_run.session->engine();
  engine.notifyBackground(g_run.hidden);
  suspendPageAudio(g_run.hidden);
  if (!g_run.hidden) {
    // The time away is no frame time: the next frame starts the clock afresh.
    g_run.lastFrameSeconds = -1;
    if (!g_run.loopEnded) emscripten_resume_main_loop();
    return;
  }
  if (!g_run.loopEnded) emscripten_pause_main_loop();
  engine.prefs().save();
}

// The page's WebGL context was lost (the GPU process restarted, the phone reclaimed the memory):
// the frame loop stops for good and what the game holds is saved; the page offers a reload
// (web/shell.html), which starts the game afresh from the saved record.
EMSCRIPTEN_KEEPALIVE void sushi_context_lost() {
  if (!g_run.session) return;
  if (!g_run.loopEnded) endFrameLoop();
  g_run.session->engine().prefs().save();
}

// The page's safe area (CSS env(safe-area-inset-*) over the canvas, web/shell.html), in CSS pixels,
// the screen pixels of this build; at the start and whenever the page's size or orientation changes.
EMSCRIPTEN_KEEPALIVE void sushi_set_safe_area(double top, double right, double bottom, double left) {
  if (!g_run.session) return;
  g_run.session->engine().app().setSafeAreaInsets({.top = static_cast<float>(top), .right = static_cast<float>(right),
                                                   .bottom = static_cast<float>(bottom),
                                                   .left = static_cast<float>(left)});
}

// For the page's tests (web/test): the safe area the game holds, side 0 to 3 from the top clockwise.
EMSCRIPTEN_KEEPALIVE double sushi_safe_area_inset(int side) {
  if (!g_run.session || side < 0 || side > 3) return -1;
  const host::SafeAreaInsets& insets = g_run.session->engine().app().safeAreaInsets();
  const float sides[] = {insets.top, insets.right, insets.bottom, insets.left};
  return sides[side];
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
