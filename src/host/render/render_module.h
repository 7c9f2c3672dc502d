#pragma once
// Draws the frame in windowed and offscreen runs. In the render step: the 3D scene from the main
// camera (lit meshes, then particles as camera-facing quads). As the UI toolkit's painter: the UI
// draw list over the scene, then the particle systems that sit under a UI canvas, in screen
// pixels over the UI. Installed after the window module and before the UI module, so that the
// UI's render step draws over the scene (the UI module finds it as
// `engine.findModule<host::UiPainter>()`). Headless runs have no renderer.

#include <filesystem>
#include <memory>

#include "host/frame_module.h"
#include "host/render/mesh_pass.h"
#include "host/render/program_binary_store.h"
#include "host/ui_draw_list.h"

namespace host {

class WindowModule;

class RenderModule final : public FrameModule, public UiPainter {
 public:
  // Needs the window's GL context to be current; loads the shaders of the built-in passes, and
  // lends the context to a thread for one draw that readies the driver (host/render/gl_window.h)
  // until the first frame, or the first texture, takes it back.
  // `programCacheDir`: where linked programs are kept between runs (empty: nowhere).
  RenderModule(WindowModule& window, std::filesystem::path programCacheDir);
  ~RenderModule() override;

  void render(Engine& engine) override;
  // Frees every GL object while the window's context still exists.
  void shutdown(Engine& engine) override;

  // What the mesh passes of the last rendered frame did (draw calls, drawn and culled renderers).
  const MeshPassStats& meshStats() const;
  int shadowsDrawn() const;  // blob shadows of the last rendered frame
  // The programs made from kept binaries and the binaries written so far.
  const ProgramBinaryStore& programBinaries() const;
  // On by default; off draws each renderer on its own (tests compare the two pictures).
  void setInstancing(bool on);

  TextureId createTexture(int width, int height, const std::uint8_t* pixels, bool alphaOnly) override;
  void destroyTexture(TextureId id) override;
  void drawUi(const UiDrawList& list) override;
  void setBackdrop(const UiDrawList* list) override { backdrop_ = list; }

 private:
  // The UI list's triangles alone, over whatever is drawn so far.
  // behindScene: on the far plane, depth-tested against the opaque meshes already drawn.
  void drawUiList(const UiDrawList& list, bool behindScene);

  const UiDrawList* backdrop_ = nullptr;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
