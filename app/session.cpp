#include "session.h"

#include <cstdio>
#include <iostream>

#include "host/log.h"
#include "host/pointer_script.h"
#include "host/resources.h"
#include "host/scene_data_error.h"

namespace app {
namespace {

void registerComponentTypes() {
  static bool done = false;
  if (done) return;
  done = true;
}

}  // namespace

Session::Session(RunOptions options) : options_(std::move(options)) {
  host::Log::setEnabled(options_.log);
  host::Log::setFramePrefix(options_.logFrames);
  registerComponentTypes();
  engine_ = std::make_unique<host::Engine>(options_.engine);
  if (!options_.inputScript.empty()) {
    const auto text = host::Resources::readFile(options_.inputScript);
    if (!text) throw CommandLineError("--input: cannot read \"" + options_.inputScript.string() + "\"");
    try {
      engine_->addModule(std::make_unique<host::PointerScriptPlayer>(
          host::parsePointerScript(*text, options_.inputScript.filename().string()), options_.inputScript.filename().string()));
    } catch (const host::PointerScriptError& e) {
      throw CommandLineError(std::string("--input: ") + e.what());
    }
  }
  engine_->loadScene(options_.sceneName);
}

Session::~Session() = default;

void Session::run() { engine_->run(options_.frames); }

int runMain(int argc, char** argv) {
  RunOptions options;
  try {
    options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const CommandLineError& e) {
    std::fprintf(stderr, "sushi: %s\n%s", e.what(), usageText());
    return 2;
  }
  if (options.help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  if (options.engine.dataDir.empty()) options.engine.dataDir = host::defaultDataDir();
  try {
    Session session(std::move(options));
    session.run();
  } catch (const CommandLineError& e) {
    std::fprintf(stderr, "sushi: %s\n", e.what());
    return 2;
  } catch (const host::SceneDataError& e) {
    std::fprintf(stderr, "sushi: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace app
