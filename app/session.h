#pragma once
// One run of the game: the engine with its modules for the chosen run mode, every component
// type registered, the scene loaded. main() and the scenario tests both start runs through it.

#include <memory>

#include "command_line.h"
#include "host/engine.h"

namespace app {

class Session {
 public:
  // Throws host::SceneDataError (broken data), host::FontError (no usable font) or app::CommandLineError
  // (an unreadable --input).
  explicit Session(RunOptions options);
  ~Session();

  host::Engine& engine() { return *engine_; }
  const RunOptions& options() const { return options_; }
  // Runs until quit or the --frames limit, then ends the modules; throws host::ScreenshotError when
  // the screenshot could not be written.
  void run();

 private:
  RunOptions options_;
  std::unique_ptr<host::Engine> engine_;
};

// The whole program: parse, run, and the exit code of app::ExitCode (run_error.h).
int runMain(int argc, char** argv);

}  // namespace app
