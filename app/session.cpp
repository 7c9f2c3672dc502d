#include "session.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <iostream>

#include "balance_run.h"
#include "data_folder_lock.h"
#include "game/component_types.h"
#include "game/play/auto_player.h"
#include "host/audio/audio.h"
#include "host/log.h"
#include "host/physics/physics.h"
#include "host/prefs_store.h"
#include "host/process_exit.h"
#include "host/pointer_script.h"
#include "host/render/program_binary_store.h"
#include "host/render/render_setup.h"
#include "host/scene_loader.h"
#include "host/ui/ui_setup.h"
#include "keyword_tool.h"
#include "quit_signals.h"
#include "run_error.h"
#include "platform/platform_sdks.h"

namespace app {

Session::Session(RunOptions options) : options_(std::move(options)) {
  host::Log::setEnabled(options_.log);
  host::Log::setForcedOn(options_.log);
  host::Log::setFramePrefix(options_.logFrames);
  game::registerAllComponentTypes();
  engine_ = std::make_unique<host::Engine>(options_.engine);
  // Install order is the order of each frame step's modules, and it matters twice: the window (in
  // the render modules) turns SDL's events into the frame's input before the pointer-script player
  // and the built-in player write theirs over it; and the UI comes last, because installUi hands
  // the UI locator to a pointer-script player already installed ("down @Path" needs it; the
  // player throws naming the line when it has none).
  platform::installPlatformSdks(*engine_);
  host::Physics::install(*engine_);
  if (options_.engine.mode != host::RunMode::Headless)
    host::installRenderModules(*engine_, {.mode = options_.engine.mode,
                                          .screenshotFile = options_.screenshot,
                                          .languageFromOs = !options_.systemLanguageGiven,
                                          .programCacheDir = options_.programCacheDir});
  // After the window: its sound device opens on a thread once a frame is shown, and the window's
  // SDL hints are all set before that thread reads them.
  host::Audio::install(*engine_, {.mode = options_.engine.mode, .muted = options_.mute});
  if (!options_.inputScript.empty()) {
    try {
      const std::string text = host::readPointerScriptFile(options_.inputScript);
      engine_->addModule(std::make_unique<host::PointerScriptPlayer>(
          host::parsePointerScript(text, options_.inputScript.filename().string()), options_.inputScript.filename().string()));
    } catch (const host::PointerScriptError& e) {
      throw CommandLineError(std::string("--input: ") + e.what());
    }
  }
  engine_->addModule(std::make_unique<QuitSignals>());
  if (options_.autoplay)
    engine_->addModule(std::make_unique<game::AutoPlayer>(options_.player, options_.engine.seed));
  host::installUi(*engine_);
  engine_->loadScene(options_.sceneName);
}

Session::~Session() = default;

void Session::run() {
  engine_->run(options_.frames);
  engine_->shutdownModules();
}

int runMain(int argc, char** argv) {
  RunOptions options;
  try {
    options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const CommandLineError& e) {
    std::fprintf(stderr, "sushi: %s\n%s", e.what(), usageText().c_str());
    return static_cast<int>(ExitCode::BadRequest);
  }
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  return runReportingErrors([&] {
    // Every --set is checked before anything runs: a bad one must not start a run, nor write a
    // line per balance game.
    game::registerAllComponentTypes();
    for (const host::FieldOverride& o : options.engine.overrides) host::SceneLoader::checkOverride(o);
    if (options.balance) return runBalance(options);
    if (options.engine.dataDir.empty()) options.engine.dataDir = host::defaultDataDir();
    options.programCacheDir = host::defaultProgramCacheDir();
    if (keywordToolRequested(options)) return runKeywordTool(std::move(options));
    const std::filesystem::path dataDir = options.engine.dataDir;
    const std::optional<DataFolderLock> lock = DataFolderLock::take(dataDir);
    if (!lock) {
      printRunError({ExitCode::DataFolderInUse,
                     "another game is already running on the data folder " + dataDir.string() +
                         "; close it first (two games on one folder would save over each other's progress)"});
      return static_cast<int>(ExitCode::DataFolderInUse);
    }
    ExitCode code = ExitCode::Ok;
    {
      Session session(std::move(options));
      session.run();
      if (!session.engine().prefs().saveBeforeExit()) {
        printRunError({ExitCode::RecordNotSaved, "the record could not be saved to " +
                                                     session.engine().prefs().filePath().string() +
                                                     " (see the error above); the progress of this run since the "
                                                     "last save is lost"});
        code = ExitCode::RecordNotSaved;
      }
      // The run's own objects go now; the window, the device and the driver go with the process.
      host::keepSystemResourcesToProcessEnd();
    }
    host::exitNow(static_cast<int>(code));
  });
}

}  // namespace app
