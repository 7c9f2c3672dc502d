#include "session.h"

#include <cstdio>
#include <iostream>

#include "balance_run.h"
#include "game/component_types.h"
#include "game/play/auto_player.h"
#include "host/audio/audio.h"
#include "host/log.h"
#include "host/physics/physics.h"
#include "host/pointer_script.h"
#include "host/render/render_setup.h"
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
  platform::installPlatformSdks(*engine_);
  host::Physics::install(*engine_);
  host::Audio::install(*engine_, {.mode = options_.engine.mode, .muted = options_.mute});
  if (options_.engine.mode != host::RunMode::Headless)
    host::installRenderModules(*engine_, {.mode = options_.engine.mode,
                                          .screenshotFile = options_.screenshot,
                                          .languageFromOs = !options_.systemLanguageGiven});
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
    if (options.balance) return runBalance(options);
    if (options.engine.dataDir.empty()) options.engine.dataDir = host::defaultDataDir();
    if (keywordToolRequested(options)) return runKeywordTool(std::move(options));
    Session session(std::move(options));
    session.run();
    return static_cast<int>(ExitCode::Ok);
  });
}

}  // namespace app
