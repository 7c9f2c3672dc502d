#pragma once
// Runs every active component's debug-GUI hook once per rendered frame, after the UI, in every
// run mode. The calls are recorded (DebugGui::lastFrame); when the run has a window the module
// also draws them through Dear ImGui's SDL2 and OpenGL3 backends, over everything else. Dear
// ImGui and its font are set up only once a frame has something to draw: most runs never do.

#include <filesystem>
#include <memory>

#include "host/frame_module.h"

namespace host {

class DebugGuiModule final : public FrameModule {
 public:
  // The overlay's font: the UI's font file (its Latin glyphs only).
  explicit DebugGuiModule(std::filesystem::path fontFile);
  ~DebugGuiModule() override;

  void render(Engine& engine) override;
  void shutdown(Engine& engine) override;

 private:
  class ImGuiBackend;
  std::filesystem::path fontFile_;
  std::unique_ptr<ImGuiBackend> imgui_;
};

}  // namespace host
