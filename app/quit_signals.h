#pragma once
// SIGINT and SIGTERM end the run like closing the window: the loop stops after the current frame
// and the quit hooks run (the game saves its record there), instead of the process dying mid-frame.
//
// A second SIGINT or SIGTERM ends the process at once, by the signal's default action, however long
// the current frame still takes. It cannot save: a signal handler may not touch the store or the
// game's state, which the interrupted frame may be changing. The file then holds the record of the
// last save (every screen saves as it starts, and a save is one atomic transaction), so what is lost
// is what a crash would lose: money earned since the current screen began.
//
// The signals are the process's: with games on several threads, one signal ends every run.

#include "host/frame_module.h"

namespace app {

class QuitSignals final : public host::FrameModule {
 public:
  QuitSignals();
  ~QuitSignals() override;
  void pollEvents(host::Engine& engine) override;
  // True once the first SIGINT or SIGTERM since the construction came (for loops without an engine).
  static bool requested();
};

}  // namespace app
