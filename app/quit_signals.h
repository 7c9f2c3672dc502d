#pragma once
// SIGINT and SIGTERM end the run like closing the window: the loop stops after the current frame
// and the quit hooks run (the game saves its record there), instead of the process dying mid-frame.

#include "host/frame_module.h"

namespace app {

class QuitSignals final : public host::FrameModule {
 public:
  QuitSignals();
  ~QuitSignals() override;
  void pollEvents(host::Engine& engine) override;
};

}  // namespace app
